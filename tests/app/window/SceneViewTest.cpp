// The game's scenes seen through the window: a few frames of the City and of the physics test
// scene, checked as a player would look at them (something drawn, the car standing out from
// the sky), the City's draw-call budget and its minimap inset, and the quality level's shadow map.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "app/window/WindowMode.h"
#include "engine/application/Application.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "engine/media/CarModel.h"
#include "tests/app/window/WindowTestSupport.h"

using namespace engine;

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
    double distance(const Rgb& o) const { return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b)); }
};

class SceneView : public ::testing::Test {
protected:
    void open(const std::string& scene) {
        SKIP_WITHOUT_DISPLAY();
        app::Options options;
        options.scene = scene;
        options.memoryStore = true;
        options.windowSize = "480x270";
        mode = std::make_unique<app::WindowMode>(options);
        std::string error;
        if (!mode->open(error)) GTEST_SKIP() << "no window: " << error;
    }

    /// Renders frames at the fixed step (llvmpipe is slow: a few only) and keeps the last.
    void render(int frames) {
        const float step = mode->game().world().fixedDeltaTime();
        for (int i = 1; i <= frames; ++i) {
            if (i == frames) mode->captureNextFrame();
            mode->frame(step);
        }
        pixels = mode->lastCapture();
        size = mode->window().drawableSize();
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size.x) * size.y * 4);
    }

    /// Mean colour of the pixels in [x0, x1) x [y0, y1), y counted from the top.
    Rgb mean(int x0, int y0, int x1, int y1) const {
        Rgb sum;
        long n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, size.y); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, size.x); ++x, ++n) {
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * size.x + x) * 4];
                sum.r += p[0], sum.g += p[1], sum.b += p[2];
            }
        return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : Rgb{};
    }

    /// Pixels differ over the image: not one flat colour.
    double spread() const {
        const Rgb m = mean(0, 0, size.x, size.y);
        double sum = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            sum += Rgb{double(pixels[i]), double(pixels[i + 1]), double(pixels[i + 2])}.distance(m);
        return sum / (pixels.size() / 4);
    }

    /// The car's rectangle on the screen, from the main camera's projection of its corners
    /// (x0, y0 top left; y from the top as in the image).
    glm::ivec4 carRectangle() const {
        const CarController* car = CarController::playerCar();
        const Camera* camera = Camera::main();
        EXPECT_NE(car, nullptr);
        EXPECT_NE(camera, nullptr);
        if (!car || !camera) return {};
        const CarModel* model = car->gameObject().getComponent<CarModel>();
        const float hl = model ? model->length * 0.5f : 2.0f, hw = model ? model->width * 0.5f : 0.9f;
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const float x : {-hw, hw})
            for (const float y : {-0.3f, 0.8f})
                for (const float z : {-hl, hl}) {
                    const glm::vec3 p = camera->worldToScreenPoint(car->transform().transformPoint({x, y, z}), glm::vec2(size));
                    EXPECT_GT(p.z, 0.0f) << "the car is in front of the camera";
                    lo = glm::min(lo, glm::vec2(p));
                    hi = glm::max(hi, glm::vec2(p));
                }
        return {int(lo.x), size.y - int(hi.y), int(hi.x), size.y - int(lo.y)};
    }

    /// The car's rectangle (shrunk to its middle) against the sky at the top of the image.
    void expectCarStandsOutFromTheSky() {
        const glm::ivec4 r = carRectangle();
        ASSERT_GT(r.z - r.x, 8) << "the car covers some pixels";
        const int mx = (r.z - r.x) / 4, my = (r.w - r.y) / 4;
        const Rgb car = mean(r.x + mx, r.y + my, r.z - mx, r.w - my);
        const Rgb sky = mean(size.x / 2 - 20, 0, size.x / 2 + 20, 8);
        EXPECT_GT(sky.b, sky.r) << "the top of the view is sky";
        EXPECT_GT(car.distance(sky), 40.0) << "the car's pixels differ from the sky's";
    }

    ConfigHome config;
    std::unique_ptr<app::WindowMode> mode;
    std::vector<std::uint8_t> pixels;
    glm::ivec2 size{0, 0};
};

TEST_F(SceneView, TheCityShowsTheCarWithinTheDrawCallBudgetAndItsMapInAnInset) {
    open("City");
    if (IsSkipped()) return;  // a skip inside open() ends only open()
    render(4);
    EXPECT_GT(spread(), 15.0) << "the image is not blank";
    expectCarStandsOutFromTheSky();
    const int withMap = mode->renderer().drawCalls();
    GameObject* map = mode->game().world().findByPath("MiniMapCamera");
    ASSERT_NE(map, nullptr);
    const glm::vec4 inset = map->getComponent<Camera>()->rect;
    const glm::ivec4 r(int(inset.x * size.x), int((1.0f - inset.y - inset.w) * size.y), int((inset.x + inset.z) * size.x),
                       int((1.0f - inset.y) * size.y));
    const Rgb mapSeen = mean(r.x, r.y, r.z, r.w);

    map->setActive(false);
    render(1);
    const int cityOnly = mode->renderer().drawCalls();
    EXPECT_LE(cityOnly, 50) << "the whole city, every pass";
    EXPECT_GT(cityOnly, 5);
    EXPECT_LE(withMap, 2 * cityOnly) << "the map draws the city once more at most";
    EXPECT_GT(mean(r.x, r.y, r.z, r.w).distance(mapSeen), 10.0) << "the inset shows the map over the view";
}

TEST_F(SceneView, ThePhysicsTestSceneShowsItsCar) {
    open("PhysicsTest");
    if (IsSkipped()) return;  // a skip inside open() ends only open()
    render(4);
    EXPECT_GT(spread(), 15.0) << "the image is not blank";
    expectCarStandsOutFromTheSky();
}

TEST_F(SceneView, TheQualityLevelPicksTheShadowMap) {
    open("PhysicsTest");
    if (IsSkipped()) return;  // a skip inside open() ends only open()
    const struct {
        int level, shadowMap;
    } cases[] = {{0, 0}, {1, 512}, {3, 2048}, {5, 4096}};
    for (const auto& c : cases) {
        Application::setQualityLevel(c.level);
        render(1);
        EXPECT_EQ(mode->renderer().shadowMapSize(), c.shadowMap) << "quality level " << c.level;
    }
    Application::setQualityLevel(Application::defaultQualityLevel);
}

}  // namespace

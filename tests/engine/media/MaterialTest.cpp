// Shared materials, renderers' own copies, material fields in scene data and materials files.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/MaterialLibrary.h"
#include "engine/media/MediaClasses.h"
#include "engine/media/Renderer.h"
#include "engine/reflect/ClassRegistry.h"

using namespace engine;

namespace {

constexpr Color red{1, 0, 0, 1};
constexpr Color green{0, 1, 0, 1};
constexpr Color white{1, 1, 1, 1};

// Stands in for the scene when fields are read and written. The materials used here name no
// objects, so resolving one is simply an error.
struct Paths final : RefContext {
    GameObject* resolve(std::string_view, std::string& error) const override {
        error = "no objects here";
        return nullptr;
    }
    std::string pathOf(const GameObject& o) const override { return World::pathOf(o); }
};

class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // materialsField looks MeshRenderer up in the class registry, so the classes must be
        // registered first. This runs before each test and therefore has to bear being repeated.
        registerMediaClasses();
        // The library is a singleton, so names and colours from one test would otherwise be found
        // by the next.
        MaterialLibrary::instance().clear();
    }
    void TearDown() override { MaterialLibrary::instance().clear(); }

    Renderer& rendererWith(const char* name, const std::shared_ptr<Material>& material) {
        Renderer& r = world.createObject(name).addComponent<Renderer>();
        r.setSharedMaterial(material);
        return r;
    }
    const FieldDesc& materialsField() const { return *ClassRegistry::instance().find("MeshRenderer")->findField("materials"); }

    World world;
    Paths paths;
};

TEST_F(MaterialTest, SharedChangeShowsOnEveryUserButAnOwnCopyStaysApart) {
    // get makes the material on first use and returns the same object for that name afterwards.
    auto body = MaterialLibrary::instance().get("CarBody");
    Renderer& a = rendererWith("A", body);
    Renderer& b = rendererWith("B", body);

    a.sharedMaterial()->setColor(red);
    EXPECT_EQ(b.sharedMaterial()->color(), red) << "a shared material is one object";

    // The first call to material() copies the shared material into this renderer's slot; later
    // calls return that copy. Use it to change one object, and sharedMaterial() to change every
    // user at once.
    Material* own = a.material();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own, a.material()) << "the copy is made once";
    EXPECT_EQ(own->name(), "CarBody (Instance)");
    EXPECT_EQ(own->color(), red) << "the copy starts from the shared values";
    own->setColor(green);
    // A colour and a texture offset are both changed, to show that the copy shares none of its
    // property tables with the original.
    own->setTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_EQ(b.sharedMaterial()->color(), red);
    EXPECT_EQ(body->color(), red);
    EXPECT_EQ(body->getTextureOffset("_MainTex"), glm::vec2(0));

    body->setColor(white);
    EXPECT_EQ(b.sharedMaterial()->color(), white);
    EXPECT_EQ(a.material()->color(), green) << "the own copy no longer follows the shared material";

    // Assigning drops the own copy along with its green. The body is white by now, so the next
    // copy starts white.
    a.setSharedMaterial(body);
    EXPECT_EQ(a.material()->color(), white) << "a new shared material gets a fresh copy on the next write access";
}

TEST_F(MaterialTest, PropertiesNeverSetReadNeutralValues) {
    Material m("Plain");
    EXPECT_EQ(m.color(), white);
    EXPECT_EQ(m.getFloat("_Metallic"), 0.0f);
    EXPECT_EQ(m.getTextureOffset("_MainTex"), glm::vec2(0));
    // The reads above must not create the property: hasProperty tells a value that was set from a
    // neutral one.
    EXPECT_FALSE(m.hasProperty("_Metallic"));
    m.setFloat("_Metallic", 0.25f);
    m.setColor("_TintColor", Color{1, 1, 1, 0.2f});
    EXPECT_TRUE(m.hasProperty("_Metallic"));
    EXPECT_EQ(m.getFloat("_Metallic"), 0.25f);
    EXPECT_EQ(m.getColor("_TintColor").a, 0.2f);
    EXPECT_EQ(m.color(), white) << "colour properties are separate by name";

    Renderer& empty = world.createObject("Empty").addComponent<Renderer>();
    EXPECT_EQ(empty.sharedMaterial(), nullptr);
    // With no material in the slot there is nothing to copy, so the result is null, also for index
    // 3, which is past the end.
    EXPECT_EQ(empty.material(), nullptr);
    EXPECT_EQ(empty.material(3), nullptr);
}

TEST_F(MaterialTest, FieldReadsNamesAsSharedAndObjectsAsOwnMaterials) {
    Renderer& a = world.createObject("A").addComponent<Renderer>();
    Renderer& b = world.createObject("B").addComponent<Renderer>();
    std::string error;
    // A plain string refers to a material in the library, while an object describes one that
    // belongs to this renderer alone.
    ASSERT_TRUE(materialsField().set(a, Json::parse(R"(["Glass", {"name": "Decal", "floats": {"_Cutoff": 0.5}}])"),
                                     paths, error))
        << error;
    ASSERT_TRUE(materialsField().set(b, Json::parse(R"(["Glass"])"), paths, error)) << error;
    ASSERT_EQ(a.sharedMaterials().size(), 2u);
    EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial()) << "a name is created on first reference and then shared";
    EXPECT_EQ(a.sharedMaterials()[1]->getFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(MaterialLibrary::instance().find("Decal"), nullptr) << "an inline material is nobody else's";

    a.material()->setColor(red);
    // The tint made slot 0 an own copy. Writing just the name "Glass" would lose the red on the
    // next load, so all its values are written, while b still needs only the name.
    const Json written = materialsField().get(a, paths);
    EXPECT_EQ(written[0]["name"], "Glass (Instance)") << "an own copy is written out whole";
    EXPECT_EQ(written[0]["colors"]["_Color"], Json::parse("[1.0, 0.0, 0.0, 1.0]"));
    EXPECT_EQ(materialsField().get(b, paths), Json::parse(R"(["Glass"])"));

    GameObject* copy = world.instantiate(a.gameObject());
    ASSERT_NE(copy, nullptr);
    Renderer* copied = copy->getComponent<Renderer>();
    EXPECT_EQ(copied->sharedMaterial()->color(), red) << "a copied object keeps its tint";
    // The copy gets a material of its own with equal values, so tinting one object later does not
    // recolour the other.
    EXPECT_NE(copied->sharedMaterial(), a.sharedMaterial()) << "but not the original's own material";
}

TEST_F(MaterialTest, BadMaterialValuesAreErrorsAndChangeNothing) {
    Renderer& r = rendererWith("R", MaterialLibrary::instance().get("Keep"));
    // Each pair is a faulty value and a part of the message it must give: an empty name, a number
    // as a material, an unknown member, a colour with two components, text as a float, and no
    // array around the name.
    const char* cases[][2] = {
        {R"([""])", "empty"},
        {R"([3])", "expected a material name"},
        {R"([{"name": "X", "shine": 1}])", "shine"},
        {R"([{"colors": {"_Color": [1, 0]}}])", "colors._Color"},
        {R"([{"floats": {"_Gloss": "high"}}])", "floats._Gloss"},
        {R"("Keep")", "expected an array"},
    };
    for (const auto& [json, message] : cases) {
        std::string error;
        EXPECT_FALSE(materialsField().set(r, Json::parse(json), paths, error)) << json;
        EXPECT_NE(error.find(message), std::string::npos) << json << " gave: " << error;
        // The same renderer serves all cases, so it is checked after each one; a half-applied
        // value would otherwise be blamed on a later case.
        EXPECT_EQ(r.sharedMaterial()->name(), "Keep") << json;
    }
}

TEST_F(MaterialTest, MaterialsFileDefinesAllOrNothingAndUpdatesInPlace) {
    auto body = MaterialLibrary::instance().get("CarBody");
    Renderer& user = rendererWith("User", body);
    std::vector<std::string> errors;

    // The renderer took its material before the file was loaded, so the definition has to be
    // written into the existing object. A new object under the same name would leave the renderer
    // with the old colour.
    ASSERT_TRUE(MaterialLibrary::instance().loadJson(Json::parse(R"({"materials": [
        {"name": "CarBody", "colors": {"_Color": [0.7, 0.7, 0.7]}},
        {"name": "Water", "textureOffsets": {"_MainTex": [0.25, 0]}}]})"),
                                                     "mats.json", errors));
    EXPECT_TRUE(errors.empty());
    // The file gives three components, and the missing alpha becomes 1.
    EXPECT_EQ(user.sharedMaterial()->color(), (Color{0.7f, 0.7f, 0.7f, 1})) << "renderers see a redefinition";
    EXPECT_EQ(MaterialLibrary::instance().get("Water")->getTextureOffset("_MainTex"), glm::vec2(0.25f, 0));

    // The first entry is valid and would turn CarBody red. The faults come after it: a missing
    // name, a boolean as a float and a repeated name. Every entry must therefore be checked before
    // any is applied.
    EXPECT_FALSE(MaterialLibrary::instance().loadJson(Json::parse(R"({"materials": [
        {"name": "CarBody", "colors": {"_Color": [1, 0, 0]}},
        {"colors": {}},
        {"name": "Sky", "floats": {"_Exposure": true}},
        {"name": "CarBody"}]})"),
                                                      "bad.json", errors));
    // The list was still empty after the first load, so all three lines come from this file.
    // Loading goes on past a fault to report the others as well.
    ASSERT_EQ(errors.size(), 3u) << "one line per fault";
    EXPECT_NE(errors[0].find("bad.json: materials[1]"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("bad.json: materials[2].floats._Exposure"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("materials[3].name: material 'CarBody' is defined twice"), std::string::npos) << errors[2];
    EXPECT_EQ(body->color(), (Color{0.7f, 0.7f, 0.7f, 1})) << "a faulty file changes nothing";
    // find is used because get would create the material and hide the answer.
    EXPECT_EQ(MaterialLibrary::instance().find("Sky"), nullptr);

    errors.clear();
    EXPECT_FALSE(MaterialLibrary::instance().loadFile("/nonexistent/materials.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nonexistent/materials.json"), std::string::npos);
}

TEST_F(MaterialTest, UnloadingUnusedReleasesOnlyWhatNothingHoldsAndRestoresFileDefinitions) {
    MaterialLibrary& library = MaterialLibrary::instance();
    std::vector<std::string> errors;
    ASSERT_TRUE(library.loadJson(Json::parse(R"({"materials": [{"name": "Paint", "colors": {"_Color": [0, 1, 0]}}]})"),
                                 "mats.json", errors));
    Renderer& held = rendererWith("Held", library.get("Kept"));
    held.sharedMaterial()->setColor(red);
    // The pointer returned by get is gone at the end of the statement, so the library is the only
    // holder left. Kept differs in that a renderer has it too.
    library.get("Paint")->setColor(red);
    library.get("Leftover")->setColor(red);

    EXPECT_EQ(library.unloadUnused(), 2u) << "Paint and Leftover: nothing but the library holds them";
    EXPECT_EQ(library.find("Leftover"), nullptr);
    EXPECT_EQ(library.find("Kept")->color(), red) << "a material a renderer holds keeps its tint";
    // The library remembers the file's definition beyond the unloading, so the material comes back
    // green and not in the red it was tinted. Leftover never had a definition and comes back
    // plain.
    EXPECT_EQ(library.get("Paint")->color(), green) << "made again as its file defines it";
    EXPECT_EQ(library.get("Leftover")->color(), white) << "made again with nothing set";
}

}  // namespace

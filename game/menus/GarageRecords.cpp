/*
 * Ties the members of the garage records to the names that scene data uses for them. Each describe
 * function pairs a string with a member pointer, and MainMenu registers the records as its own
 * fields, so their values are reached through it.
 */
#include "game/menus/GarageRecords.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game {

// The strings are the link to the scene data: a changed string no longer matches scenes already
// written.
void VehiclePower::describe(engine::RecordInfo<VehiclePower>& r) {
    r.field("speed", &VehiclePower::speed);
    r.field("braking", &VehiclePower::braking);
    r.field("nitro", &VehiclePower::nitro);
}

void VehicleSetting::describe(engine::RecordInfo<VehicleSetting>& r) {
    using V = VehicleSetting;
    r.field("name", &V::name);
    r.field("price", &V::price);
    r.field("vehicle", &V::vehicle);
    r.field("wheelSmokes", &V::wheelSmokes);
    r.field("ringMat", &V::ringMat);
    r.field("smokeMat", &V::smokeMat);
    r.field("CarMat", &V::CarMat);
    r.field("rearWheels1", &V::rearWheels1);
    r.field("rearWheels2", &V::rearWheels2);
    r.field("vehiclePower", &V::vehiclePower);
    // Whatever the scene gives here is replaced in MainMenu::awake by the stored purchase flag.
    r.field("Bought", &V::Bought);
}

// CurrentPanel switches only the first two; the other two are shown by the purchase and settings
// handlers.
void MenuPanels::describe(engine::RecordInfo<MenuPanels>& r) {
    r.field("MainMenu", &MenuPanels::MainMenu);
    r.field("SelectVehicle", &MenuPanels::SelectVehicle);
    r.field("EnoughMoney", &MenuPanels::EnoughMoney);
    r.field("Settings", &MenuPanels::Settings);
}

void MenuGUI::describe(engine::RecordInfo<MenuGUI>& r) {
    using G = MenuGUI;
    r.field("GameScore", &G::GameScore);
    r.field("DiamondText", &G::DiamondText);
    r.field("AccountGameScore", &G::AccountGameScore);
    r.field("AccountDiamondText", &G::AccountDiamondText);
    r.field("VehicleName", &G::VehicleName);
    r.field("VehiclePrice", &G::VehiclePrice);
    r.field("VehicleSpeed", &G::VehicleSpeed);
    r.field("VehicleBraking", &G::VehicleBraking);
    r.field("VehicleNitro", &G::VehicleNitro);
    r.field("sensitivity", &G::sensitivity);
    r.field("audio", &G::audio);
    r.field("music", &G::music);
    r.field("vibrateToggle", &G::vibrateToggle);
    r.field("ButtonMode", &G::ButtonMode);
    r.field("AccelMode", &G::AccelMode);
    // The scene gives only the starting images of these three slots, since MainMenu::openPicker
    // can point a slot at another image.
    r.field("wheelColor", &G::wheelColor);
    r.field("smokeColor", &G::smokeColor);
    r.field("carColor", &G::carColor);
    r.field("loadingBar", &G::loadingBar);
    r.field("loading", &G::loading);
    r.field("customizeVehicle", &G::customizeVehicle);
    r.field("buyNewVehicle", &G::buyNewVehicle);
    r.field("startButton", &G::startButton);
}

}  // namespace game

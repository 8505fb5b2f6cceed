/*
 * Numbers the sounds and pairs each number with a name for reflection. The number is what travels:
 * AudioManager::PlaySound takes an int, casts it to this enum and uses it to find the matching
 * record in AudioClipsSettings.
 */
#pragma once

#include "engine/reflect/Reflector.h"

namespace meta {

/// The sound ids every feature raises on the play-sound channel; the value travels on it.
enum class AudioClipsType {
    // The values are written out because ids travel as plain ints; after a renumbering, a sender
    // that still raises 13 would no longer get Card.
    ZUT_Chest_Opening = 0,
    ZUT_Mission_complete = 1,
    ZUT_Purchase = 2,
    ZUT_Sucking_oil = 3,
    ZUT_Trail_VFX = 4,
    ZUT_Open_panel = 5,
    ZUT_Close_panel = 6,
    ZUT_Button_Interaction = 7,
    ZUT_Minigame_completed = 8,
    ZUT_Small_success = 9,
    ZUT_Upgrade = 10,
    ZUT_Store_bells = 11,
    ZUT_Fish_splash = 12,
    Card = 13,
    UpgradePlatform = 14,
    OpenAquarium = 15,
    ZUT_Small_success_Plastic = 16,
    ZUT_Plastic_Minigame = 17,
    ZUT_Plastic_Collect = 18,
    ZUT_DrillMiniGame_Drilling = 19,
    ZUT_DrillMiniGame_Alert = 20,
    ZUT_DrillMiniGame_Sucking_oil = 21,
    ZUT_PayMoney = 22,
};

}  // namespace meta

// The pairs repeat the enum's values and names by hand, so adding or renumbering an id means
// changing both places.
ENGINE_REFLECT_ENUM(meta::AudioClipsType, "AudioClipsType", {0, "ZUT_Chest_Opening"}, {1, "ZUT_Mission_complete"},
                    {2, "ZUT_Purchase"}, {3, "ZUT_Sucking_oil"}, {4, "ZUT_Trail_VFX"}, {5, "ZUT_Open_panel"},
                    {6, "ZUT_Close_panel"}, {7, "ZUT_Button_Interaction"}, {8, "ZUT_Minigame_completed"},
                    {9, "ZUT_Small_success"}, {10, "ZUT_Upgrade"}, {11, "ZUT_Store_bells"}, {12, "ZUT_Fish_splash"},
                    {13, "Card"}, {14, "UpgradePlatform"}, {15, "OpenAquarium"}, {16, "ZUT_Small_success_Plastic"},
                    {17, "ZUT_Plastic_Minigame"}, {18, "ZUT_Plastic_Collect"}, {19, "ZUT_DrillMiniGame_Drilling"},
                    {20, "ZUT_DrillMiniGame_Alert"}, {21, "ZUT_DrillMiniGame_Sucking_oil"}, {22, "ZUT_PayMoney"});

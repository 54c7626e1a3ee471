#pragma once
// The sound-effect player of a scene. Effects are asked for by name ("destroy", "hint", "gong",
// "woosh", "match", "woodyput", "woodydestroy") and a volume 0..1.

#include <string_view>

#include "Component.h"

class SoundManager : public Component {
public:
    // Never waits and returns nothing; with sound switched off nothing is heard.
    void PlaySound(std::string_view sound, float volume);
};

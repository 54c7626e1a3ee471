#pragma once
// The sound-effect player of a scene. Effects are asked for by name ("destroy", "hint", "gong",
// "woosh", "match", "woodyput", "woodydestroy") and a volume 0..1. Its clips are the scene's
// "soundClips" value: one clip per name, and a list of clips for "destroy".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Audio.h"
#include "Component.h"

class SoundManager : public Component {
public:
    void OnCreate() override;
    void OnStart() override;

    // Never waits and returns nothing; with sound switched off nothing is heard. Plays on the
    // channel after the one of the previous request, cutting off what that channel still plays.
    void PlaySound(std::string_view sound, float volume);

    int AScount = 10;
    std::vector<std::unique_ptr<AudioChannel>> AS;
    int indexAS = 0;
    std::string match, hint, woosh, gong, woodyput, woodydestroy;
    std::vector<std::string> destroySounds;
    int destroyCount = 0;

private:
    void CreateChannels();
    // The clip for a name; nullptr for a name the player has no clip for.
    const std::string* ClipFor(std::string_view sound) const;
};

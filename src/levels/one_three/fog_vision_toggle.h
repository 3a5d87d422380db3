#pragma once
// The fog-vision button of a story level: each press swaps the scene volume's profile between
// the normal and the fog-vision one, and outlines every living soldier when it goes on (with its
// sound) or takes every soldier's outline off when it goes off.

#include "platform/core/core.h"
#include "platform/data/asset.h"

namespace fps {

class PostProcessProfile;

class FogVisionToggle : public Component {
public:
    Ref<GameObject> PostProObj;
    AssetRef<PostProcessProfile> MainPostPro;
    AssetRef<PostProcessProfile> FogPostPro;
    bool FogVision = false;

    void FogVisionChange();

    static void reflect(TypeBuilder<FogVisionToggle>& t);
};

}  // namespace fps

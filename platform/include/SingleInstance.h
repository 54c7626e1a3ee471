#pragma once
// A component the process keeps one of, living across scene changes. The first one created
// becomes `instance` and the root of its object is kept when scenes change; one created while
// that one lives destroys its own object at once. Once the kept one is destroyed, the next one
// created takes its place.

#include "Component.h"
#include "Scene.h"
#include "SceneObject.h"

template <class T>
class SingleInstance : public Component {
public:
    static inline T* instance = nullptr;

    ~SingleInstance() override {
        if (instance == this) instance = nullptr;
    }

protected:
    // Called first in the component's OnCreate. False for a duplicate: it is already destroyed
    // and must do nothing more.
    bool ClaimInstance() {
        if (instance && instance != this && !instance->destroyed()) {
            Destroy(gameObject());
            return false;
        }
        instance = static_cast<T*>(this);
        SceneObject* root = &gameObject();
        while (root->parent()) root = root->parent();
        SceneManager::DontDestroyOnLoad(*root);
        return true;
    }
};

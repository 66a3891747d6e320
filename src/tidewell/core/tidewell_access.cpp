#include "engine/core/log.h"
#include "tidewell/base/tw_log.h"
#include "tidewell/core/tidewell.h"

Tidewell* Tidewell::Instance() {
    if (applicationIsQuitting) {
        engine::Log::Warning("[Tidewell] Instance already destroyed on application quit.");
        return nullptr;
    }
    // The engine is single-threaded: the main thread is the only caller, so no lock is taken.
    if (!instance) {
        if (Tidewell* found = engine::FindObjectOfType<Tidewell>()) {
            instance = found;
        } else {
            engine::GameObject* go = engine::GameObject::Create("Tidewell");
            Tidewell* created = go->AddComponent<Tidewell>();
            // Its Awake registers it, unless a builder under way holds Awake back: then it is
            // registered here, and its Awake finds itself already registered.
            if (!instance) {
                instance = created;
                engine::DontDestroyOnLoad(go);
            }
            ZelvikGames::Tidewell::LogInfo("Created new Tidewell singleton instance.");
        }
    }
    return instance.Get();
}

void Tidewell::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void Tidewell::OnDestroy() {
    RemoveSubscriptions();
    if (serving_.AnyOnScreen() && engine::World::HasCurrent())
        engine::Time::ReleaseHold(engine::TimeHold::FullScreenAd);
    if (instance.Get() == this) instance.Reset();
}

void Tidewell::OnApplicationQuit() {
    applicationIsQuitting = true;
}

void Tidewell::ResetAccessPoint() {
    instance.Reset();
    applicationIsQuitting = false;
}

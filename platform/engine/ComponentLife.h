// Where a component stands in its lifecycle, as the engine drives it (the engine alone moves it).
//
//   Asset        part of a loaded template: never gets callbacks and never leaves this stage
//   Building     made inside an open build; its callbacks wait for the build's end     -> Dormant
//   Dormant      not awoken yet: its object has not been active in the hierarchy       -> Awake (Awake runs)
//   Awake        Awake ran; Start has not and no start is queued                       -> StartQueued
//   StartQueued  became live before Start ran: the next start step runs Start if it is
//                still live                                                            -> Started, or back to Awake
//   Started      Start ran (once)
//
// Beside the stage, `live` is the live state that the callbacks last reported: OnEnable sets it, OnDisable
// clears it. It is set only from Awake on, and setting it from Awake queues the start. OnDestroy runs for
// an awoken component just before the sweep or the scene unload frees it, so it runs once.
#pragma once
#include <cstdint>

namespace eng {

enum class LifeStage : std::uint8_t { Asset, Building, Dormant, Awake, StartQueued, Started };

struct ComponentLife {
    LifeStage stage = LifeStage::Dormant;
    bool live = false;

    bool awoken() const { return stage >= LifeStage::Awake; }
    bool started() const { return stage == LifeStage::Started; }
};

}  // namespace eng

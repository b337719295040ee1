/*
 * Runs the clock of a particle effect: Play rewinds and starts it, Update adds frame time until
 * IsAlive turns false, and a looping effect runs on until Stop.
 */
#include "engine/models/particle_system.h"

#include "engine/time.h"
#include "engine/type_registry.h"

namespace citydrive {

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0.0f;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (!playing_) return;
    elapsed_ += Time::deltaTime();
    // With duration 1 and startLifetime 1, emission ends at 1 s but playing_ stays true until
    // elapsed_ reaches 2 s.
    if (!IsAlive()) playing_ = false;
}

CITYDRIVE_COMPONENT(ParticleSystem) {
    type.Field("duration", &ParticleSystem::duration)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop);
}

}  // namespace citydrive

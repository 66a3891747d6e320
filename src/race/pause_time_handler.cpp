/*
 * Writes the one global time scale, so the last handler toggled decides it.
 */
#include "race/pause_time_handler.h"

void Pause_TIme_Handler::OnEnable() {
    engine::Time::SetTimeScale(kPausedScale);
}

void Pause_TIme_Handler::OnDisable() {
    engine::Time::SetTimeScale(1.0f);
}

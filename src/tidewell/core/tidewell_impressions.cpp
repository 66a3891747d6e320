/*
 * Takes impression data through two handlers whose bodies are empty, so calling them has no
 * effect.
 */
#include "tidewell/core/tidewell.h"

void Tidewell::LevelPlayImpressionDataEvent(const sdk::mediation::ImpressionData*) {}

void Tidewell::GoogleMobileAdsImpressionDataEvent(const sdk::adnetwork::AdValue*,
                                                  const sdk::adnetwork::ResponseInfo*,
                                                  std::string_view, std::string_view) {}

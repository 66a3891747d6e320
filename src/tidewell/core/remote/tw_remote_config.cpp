/*
 * Fills an empty slot with defaults before handing out a reference to it.
 */
#include "tidewell/core/remote/tw_remote_config.h"

RemoteData& TW_RemoteConfig::Data() {
    if (!data_) data_.emplace();
    return *data_;
}

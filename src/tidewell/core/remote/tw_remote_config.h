#pragma once
#include <optional>

#include "shared/singleton.h"
#include "tidewell/core/remote/remote_data.h"

// Holds the run's remote ad timing on the mediation manager's object; exists only while the
// settings' remote-config switch is on. Reached through Singleton<TW_RemoteConfig>::Instance().
class TW_RemoteConfig : public Singleton<TW_RemoteConfig> {
  public:
    // The handed-over record, or a record with the defaults created on first read and kept, so
    // later reads return the same record until another is handed over.
    RemoteData& Data();
    // Replaces the record, also with nothing.
    void SetData(std::optional<RemoteData> data) { data_ = std::move(data); }
    bool HasData() const { return data_.has_value(); }

  private:
    std::optional<RemoteData> data_;
};

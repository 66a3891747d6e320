/*
 * Fetches the project record from the kit's server, applies it to the settings and starts Tidewell
 * with it. Start launches GetProjectData, a coroutine that makes one attempt and, if that fails,
 * schedules another after kRetryDelay. ApplyProject checks the body before replacing the shared
 * project member, so a bad answer leaves the earlier data in place. Tidewell is initialized after
 * a failed request too, with whatever project holds then. The app-open handlers are subscribed
 * before that, and the first event to arrive removes them and raises OnInitComplete.
 */
#include "kilnworks/klw_initializer.h"

#include <cctype>
#include <charconv>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "kilnworks/klw_settings.h"
#include "shared/shared_utils.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/tidewell.h"
#include "tidewell/core/tidewell_events.h"

namespace ZelvikGames::Kilnworks {

using Settings::KLWSettings;
using Shared::SharedConstants;
using Shared::SharedUtils;
using MessageTypes = SharedUtils::MessageTypes;

namespace {

void Log(std::string_view message, MessageTypes type = MessageTypes::Info) {
    SharedUtils::Log(message, SharedUtils::MessageSource::KLW, type);
}

// At most kLoggedBodyLimit bytes, never splitting a UTF-8 sequence; the log escapes the rest.
std::string Cut(std::string_view text) {
    // The cut below adds three dots on top of the limit, so a shortened text can be slightly
    // longer than kLoggedBodyLimit.
    if (text.size() <= KLW_Initializer::kLoggedBodyLimit) return std::string(text);
    // text[end] is the first byte dropped. If it is a continuation byte (10xxxxxx), the cut falls
    // inside a character, so end moves back to that character's lead byte. A three-byte character
    // starting one byte before the limit is dropped whole.
    size_t end = KLW_Initializer::kLoggedBodyLimit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

const char* KindName(engine::HttpResult result) {
    switch (result) {
        case engine::HttpResult::Success:
            return "Success";
        case engine::HttpResult::ConnectionError:
            return "ConnectionError";
        case engine::HttpResult::ProtocolError:
            return "ProtocolError";
        case engine::HttpResult::DataProcessingError:
            return "DataProcessingError";
        case engine::HttpResult::InProgress:
            // Leaves the switch for the final return, which also answers for a value outside the
            // enumeration.
            break;
    }
    return "InProgress";
}

// A member name, or a decimal number taken as the value (kept even outside the enumeration),
// or MainMenu for anything else.
Shared::PlacementNames ParsePlacementName(const std::optional<std::string>& text) {
    using Shared::PlacementNames;
    if (!text) return PlacementNames::MainMenu;
    // Names are tried before numbers.
    if (auto member = Shared::ParseEnum<PlacementNames>(*text)) return *member;
    int32_t value = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    const auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be the number: "7" gives value 7, while "7x", " 7" and a number too big
    // for int32_t fall through to MainMenu.
    if (!text->empty() && ec == std::errc() && end == last)
        return static_cast<PlacementNames>(value);
    return PlacementNames::MainMenu;
}

// The body's member of that name, matched regardless of case as the record reader does; null
// when absent.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view name) {
    // Needs an object; both callers check that first. If two keys differ only in case, the first
    // in the object's key order is taken. The result points into the object, so it is valid only
    // as long as the object is.
    for (const auto& [key, value] : object.items()) {
        if (key.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return &value;
    }
    return nullptr;
}

// Why a body is no project record, in words that never quote it; empty when it is one. A
// project record is an object whose four members, where present, are an object and three lists.
std::string WhyNotAProject(const std::string& body, const nlohmann::json& j) {
    // An empty body would also fail to parse, so it is tested first to get its own message. The
    // object check must precede the member lookups.
    if (body.empty()) return "the body is empty";
    if (j.is_discarded()) return "the body is not JSON";
    if (!j.is_object())
        return std::string("the body is ") + engine::json_detail::KindName(j) + ", not an object";
    const nlohmann::json* config = Member(j, "ProjectConfig");
    if (config && !config->is_null() && !config->is_object())
        return std::string("its ProjectConfig is ") + engine::json_detail::KindName(*config) +
               ", not an object";
    // Only the container kind is checked here; the entries are left to the record reader. An
    // absent or null list passes.
    for (const char* list : {"AdPlacements", "AdConfigs", "CampaignsData"}) {
        const nlohmann::json* m = Member(j, list);
        if (m && !m->is_null() && !m->is_array())
            return std::string("its ") + list + " is " + engine::json_detail::KindName(*m) +
                   ", not a list";
    }
    return {};
}

// A signature that can go in a request header: at most this long, no NUL or line break.
constexpr size_t kMaxSignatureBytes = 4096;

// Returns the reason for refusal, or an empty string when accepted. 4096 bytes pass and 4097 do
// not; an empty signature passes, and so does a tab.
std::string WhyNotASignature(const std::string& signature) {
    if (signature.size() > kMaxSignatureBytes)
        return "it is " + std::to_string(signature.size()) + " bytes long, at most " +
               std::to_string(kMaxSignatureBytes);
    for (const char c : signature)
        if (c == '\0' || c == '\r' || c == '\n' ||
            (static_cast<unsigned char>(c) < 0x20 && c != '\t'))
            return "it holds a control character (such as NUL or a line break)";
    return {};
}

}  // namespace

engine::HttpLimits KLW_Initializer::DefaultLimits() {
    engine::HttpLimits limits;
    limits.connectTimeout = 10;
    limits.totalTimeout = 30;
    // 1u << 20 is 1,048,576 bytes, or 1 MiB.
    limits.maxBodyBytes = 1u << 20;
    return limits;
}

std::string KLW_Initializer::ProjectUrl() {
    return SharedConstants::CoreUrlOf(SharedConstants::GET_PROJECT);
}

// The object is kept across scene changes because retries and the app-open handlers go on using
// its members.
void KLW_Initializer::Start() {
    engine::DontDestroyOnLoad(&gameObject());
    KLWSettings::OverrideSharedData();
    StartCoroutine(GetProjectData(0.0f));
}

// One attempt per call. The wait is in real time, so a changed time scale does not stretch or stop
// the retry delay.
engine::Routine KLW_Initializer::GetProjectData(float delay) {
    co_await engine::WaitRealSeconds(delay);
    const int32_t projectId = KLWSettings::GetProjectID();
    // Ends without a retry, without subscribing and without initializing Tidewell.
    if (projectId == -1) {
        Log("Project Id hasn't been assigned. Please sync this project !", MessageTypes::Error);
        co_return;
    }
    // A missing signature becomes an empty one, which passes the check and is sent as an empty
    // header.
    const std::string signature = KLWSettings::GetSignature().value_or("");
    if (const std::string why = WhyNotASignature(signature); !why.empty()) {
        // Asking again would only be refused again: the kit starts as after a failed fetch.
        Log("The signature in the kit settings is refused (" + why +
                "); the project record is not requested",
            MessageTypes::Error);
        // Subscribed before Initialize so that an app-open event raised during that call is not
        // missed.
        EnsureAppOpenSubscriptions();
        if (::Tidewell* tidewell = ::Tidewell::Instance())
            tidewell->Initialize(project.ProjectConfig, project.AdConfigs, project.CampaignsData);
        co_return;
    }
    const std::string platform = Shared::ToString(KLWSettings::GetPlatform());
    engine::HttpGet get(ProjectUrl());
    get.Query("pid", std::to_string(projectId))
        .Query("platform", platform)
        .Query("version", engine::Application::version())
        .Header("signature", signature)
        .Limits(RequestLimits);
    // Declared outside the block so that the answer outlives the request object.
    engine::HttpResponse response;
    {
        engine::HttpRequest request = engine::Http::Get(std::move(get));
        response = co_await request;
    }  // the request is released here, whatever its outcome

    // The body is looked at only after a successful request. ApplyProject logs its own reason for
    // refusing, so LogFailure below is kept for requests that did not succeed.
    const bool applied = response.result == engine::HttpResult::Success &&
                         ApplyProject(response.body, response.status);
    if (!applied) {
        if (response.result != engine::HttpResult::Success) LogFailure(response);
        // The retry runs as a separate coroutine while this one goes on, so Tidewell does not wait
        // for the server. Initialize is therefore called again after each further attempt.
        StartCoroutine(GetProjectData(kRetryDelay));
    }

    EnsureAppOpenSubscriptions();
    if (::Tidewell* tidewell = ::Tidewell::Instance())
        tidewell->Initialize(project.ProjectConfig, project.AdConfigs, project.CampaignsData);
}

// Nothing is changed until every check has passed: the record is read into a local and moved into
// project only then. False makes the caller schedule a retry.
bool KLW_Initializer::ApplyProject(const std::string& body, long status) {
    // With exceptions turned off, bad JSON gives a discarded value, which WhyNotAProject reports.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    Project fetched;
    // The body is never logged: it carries the project's ids and keys.
    std::string why = WhyNotAProject(body, j);
    if (why.empty()) {
        if (const engine::JsonResult r = engine::Json::ReadBackendTree(j, fetched); !r)
            why = "the body is not a record";
    }
    if (!why.empty()) {
        Log("Failed to parse project record (status " + std::to_string(status) + "): " + why,
            MessageTypes::Error);
        return false;
    }
    if (const nlohmann::json* list = Member(j, "AdPlacements"); list && list->is_array()) {
        // Looks at the raw list, so the number logged is the position in the server's list: [a,
        // null, b] reports entry 1.
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].is_null())
                Log("Skipped an empty entry " + std::to_string(i) + " in the ad placements.",
                    MessageTypes::Warning);
    }
    project = std::move(fetched);
    // Hands over a separate copy, so Tidewell's settings do not share storage with the project
    // member.
    TWSettings::SetProjectData(std::make_shared<Project>(project));

    const std::string id = std::to_string(KLWSettings::GetProjectID());
    const std::string platform = Shared::ToString(KLWSettings::GetPlatform());
    const std::string where = id + " and platform: " + platform;
    Log("Project record fetched from server for Project ID: " + id + " - Platform: " + platform);

    if (const auto& config = project.ProjectConfig)
        KLWSettings::OverrideProjectSettings(config->IsTestAdsEnabled, config->IsShowAdsEnabled,
                                             config->IsShowCrossPromoEnabled,
                                             config->IsLogsEnabled);
    else
        Log("The project record has no ProjectConfig; the packaged switches stay.",
            MessageTypes::Warning);

    // A missing or empty list is logged as an error but does not fail the record;
    // OverridePlacements is just not called.
    if (project.AdPlacements && !project.AdPlacements->empty()) {
        Log("Overriding Ad placements.");
        std::vector<Settings::AdPlacements> placements;
        placements.reserve(project.AdPlacements->size());
        // An entry whose name is missing or unknown is kept as a MainMenu entry, not dropped.
        for (const auto& entry : *project.AdPlacements)
            placements.emplace_back(entry.IsEnabled, ParsePlacementName(entry.PlacementName));
        KLWSettings::OverridePlacements(std::move(placements));
    } else {
        Log("No ad placements found for project id: " + where, MessageTypes::Error);
    }
    if (!project.AdConfigs || project.AdConfigs->empty())
        Log("No ad configs found for project id: " + where, MessageTypes::Error);
    if (!project.CampaignsData || project.CampaignsData->empty())
        Log("No campaigns found for project id: " + where, MessageTypes::Error);
    // Missing ad configs or campaigns still count as success, so they cause no retry.
    return true;
}

// Picks the most useful text there is: the result kind and status when no body came, else the
// server's own detail, else the start of the raw body.
void KLW_Initializer::LogFailure(const engine::HttpResponse& response) {
    if (response.body.empty()) {
        std::string line = std::string("Project request failed: ") + KindName(response.result) +
                           " (status " + std::to_string(response.status) + ")";
        if (!response.error.empty()) line += ": " + response.error;
        Log(line, MessageTypes::Warning);
        return;
    }
    Shared::ErrorResponse error;
    // A body that reads well but has no detail also falls through to the raw text.
    if (engine::Json::Read(response.body, error) && error.detail) {
        Log(Cut(*error.detail), MessageTypes::Error);
        return;
    }
    Log("Failed to parse error response: " + Cut(response.body), MessageTypes::Error);
}

// Runs on every attempt that reaches Tidewell; the flag keeps a retry from adding the same
// handlers twice.
void KLW_Initializer::EnsureAppOpenSubscriptions() {
    if (appOpenSubscribed_) return;
    appOpenSubscribed_ = true;
    TidewellEvents::OnAppOpenShowFailed.Add(this, &KLW_Initializer::OnAppOpenEventReceived);
    TidewellEvents::OnAppOpenLoadFailed.Add(this, &KLW_Initializer::OnAppOpenEventReceived);
    TidewellEvents::OnAppOpenClosed.Add(this, &KLW_Initializer::OnAppOpenEventReceived);
}

// Clearing the flag lets a later attempt subscribe again.
void KLW_Initializer::RemoveAppOpenSubscriptions() {
    appOpenSubscribed_ = false;
    TidewellEvents::OnAppOpenShowFailed.Remove(this, &KLW_Initializer::OnAppOpenEventReceived);
    TidewellEvents::OnAppOpenLoadFailed.Remove(this, &KLW_Initializer::OnAppOpenEventReceived);
    TidewellEvents::OnAppOpenClosed.Remove(this, &KLW_Initializer::OnAppOpenEventReceived);
}

// Closing the ad, failing to show it and failing to load it all end the wait alike. The handlers
// go before OnInitComplete is raised, so a second app-open event does not raise it again unless a
// later attempt has subscribed anew.
void KLW_Initializer::OnAppOpenEventReceived(PlacementNames, ZelvikGames::Tidewell::AdMessage) {
    RemoveAppOpenSubscriptions();
    Log("App Open Event Received. Overriding Splash screen load time.");
    OnInitComplete.Invoke();
}

}  // namespace ZelvikGames::Kilnworks

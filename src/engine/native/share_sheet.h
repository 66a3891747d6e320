/*
 * Collects texts, links and a completion callback for sharing; Show hands them to the native
 * services, which later report a ShareResult through the callback.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Unknown is also what a share responder's answer starts as, should it fail to give one.
enum class ShareResult { Unknown = 0, Cancelled = 1, Done = 2 };

// The platform share sheet with text and links; the completion callback reports the outcome.
class ShareSheet {
  public:
    void AddText(std::string text) { texts_.push_back(std::move(text)); }
    void AddURL(std::string url) { urls_.push_back(std::move(url)); }
    // A second call replaces the earlier callback.
    void SetCompletionCallback(std::function<void(ShareResult)> fn) { completion_ = std::move(fn); }
    void Show();

    const std::vector<std::string>& texts() const { return texts_; }
    const std::vector<std::string>& urls() const { return urls_; }
    const std::function<void(ShareResult)>& completion() const { return completion_; }

  private:
    std::vector<std::string> texts_;
    std::vector<std::string> urls_;
    std::function<void(ShareResult)> completion_;
};

}  // namespace engine

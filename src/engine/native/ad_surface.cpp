/*
 * Keeps the stack of shown ad panels and the list of placed boxes, and turns user actions on the
 * top panel into its callbacks. Close and Fail take the panel off before calling back, while Click
 * and Reward leave it up. OnInput plays out a panel's end by calling Reward and Close itself.
 */
#include "engine/native/ad_surface.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/guard.h"
#include "engine/core/time.h"

namespace engine {
namespace {

void Run(const std::function<void()>& fn, const char* what) {
    if (fn) Guard(nullptr, what, fn);
}

}  // namespace

int AdSurface::ShowPanel(Panel panel) {
    const int id = nextId_++;
    panels_.push_back({id, std::move(panel), Time::realtimeSinceStartupAsDouble()});
    ++panelsShown_;
    mostPanelsAtOnce_ = std::max(mostPanelsAtOnce_, static_cast<int>(panels_.size()));
    return id;
}

AdSurface::ShownPanel AdSurface::TakeTop() {
    ShownPanel top = std::move(panels_.back());
    panels_.pop_back();
    return top;
}

bool AdSurface::Close() {
    if (!Top()) return false;
    // Off the stack first, so a callback that shows another panel puts it on top without this one
    // beneath.
    const ShownPanel top = TakeTop();
    Run(top.panel.onClosed, "ad panel close");
    return true;
}

bool AdSurface::Click() {
    ShownPanel* top = Top();
    if (!top) return false;
    // A copy, because the callback may show or close panels and so move or destroy the one `top`
    // points to.
    const auto fn = top->panel.onClicked;
    Run(fn, "ad panel click");
    return true;
}

bool AdSurface::Reward() {
    ShownPanel* top = Top();
    if (!top) return false;
    if (top->rewardGranted) return true;
    // Set before the callback, so a Reward called from inside it does not grant twice.
    top->rewardGranted = true;
    const auto fn = top->panel.onRewarded;
    Run(fn, "ad panel reward");
    return true;
}

bool AdSurface::Fail(int code, const std::string& message) {
    if (!Top()) return false;
    const ShownPanel top = TakeTop();
    if (top.panel.onFailed)
        Guard(nullptr, "ad panel failure", [&] { top.panel.onFailed(code, message); });
    return true;
}

double AdSurface::TopElapsed() const {
    return panels_.empty() ? 0.0 : Time::realtimeSinceStartupAsDouble() - panels_.back().shownAt;
}

int AdSurface::PlaceBox(Box box) {
    const int id = nextId_++;
    boxes_.push_back({id, std::move(box)});
    return id;
}

// A known box is replaced in place and keeps its position in the list; an unknown id is added at
// the end under that number.
void AdSurface::PlaceBox(int id, Box box) {
    for (ShownBox& b : boxes_)
        if (b.id == id) {
            b.box = std::move(box);
            return;
        }
    boxes_.push_back({id, std::move(box)});
}

void AdSurface::RemoveBox(int id) {
    std::erase_if(boxes_, [id](const ShownBox& b) { return b.id == id; });
}

void AdSurface::OnInput() {
    ShownPanel* top = Top();
    // With a duration of 5, a call at 4.9 seconds stops here and one at 5.0 goes on.
    if (!top || TopElapsed() < top->panel.duration) return;
    // Only the top panel's time counts: one under it is not being watched.
    if (top->panel.rewarded && !top->rewardGranted) Reward();
    if (Application::isHeadless()) Close();
}

}  // namespace engine

/*
 * Show queues a copy, so later changes to this sheet don't reach it.
 */
#include "engine/native/share_sheet.h"

#include "engine/native/native_services.h"

namespace engine {

void ShareSheet::Show() {
    NativeServices& ns = NativeServices::current();
    ns.shares_.push_back({++ns.nextId_, *this});
}

}  // namespace engine

#pragma once
// Platform-internal (Qt): page setups as Qt page layouts, and what a page answers to
// GetDeviceCaps.

#include <QPageLayout>
#include <optional>
#include <string>

#include "platform/gfx/qt_backend.h"
#include "platform/print/print_job.h"

namespace platform::print {

// nullopt (with `error` set) for an unknown paper or impossible sizes.
std::optional<QPageLayout> ToPageLayout(const PageSetup& setup, std::string* error);
gfx::DeviceInfo PageInfo(const QPageLayout& layout, int dpi);

}  // namespace platform::print

#include "core/data/tables/local_text.h"

#include <atomic>
#include <cstdint>

#include "core/data/settings_block.h"

namespace core {

int CurrentLanguageCode() { return std::atomic_ref<std::int32_t>(CurrentLanguage).load(std::memory_order_relaxed); }

std::string_view LocalText::Current() const { return For(CurrentLanguageCode()); }

std::string_view LocalText::Spoken() const { return Own(CurrentLanguageCode()); }

}  // namespace core

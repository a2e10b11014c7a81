#include "engine/texture/appearance_correction.h"

namespace engine {

namespace {
AppearanceCorrectionService g_service;
}  // namespace

void InstallAppearanceCorrection(const AppearanceCorrectionService& service) { g_service = service; }
const AppearanceCorrectionService& InstalledAppearanceCorrection() { return g_service; }

}  // namespace engine

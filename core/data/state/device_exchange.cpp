/*
 * Guards the scale's single record with one mutex, so the reader thread and the windows exchange
 * complete values. Each public function takes the lock once and does its whole copy or change
 * under it.
 */
#include "core/data/state/device_exchange.h"

#include <cstring>

namespace core {
namespace {

std::mutex& ScaleMutex() {
  static std::mutex mutex;
  return mutex;
}

// The reference is unguarded by itself, so callers must hold ScaleMutex for as long as they use
// it.
ScaleReadingRecord& Scale() {
  static ScaleReadingRecord record;
  return record;
}

}  // namespace

ScaleReadingRecord ReadScaleReading() {
  std::lock_guard lock(ScaleMutex());
  // The returned copy is made before the lock is released.
  return Scale();
}

void WriteScaleReading(const ScaleReadingRecord& record) {
  std::lock_guard lock(ScaleMutex());
  Scale() = record;
}

void PublishScaleReading(const char* reply, double weight, std::int32_t status, char key, bool clear_all) {
  std::lock_guard lock(ScaleMutex());
  ScaleReadingRecord& record = Scale();
  // Without this the preset weight and display text survive the new reply.
  if (clear_all) record = ScaleReadingRecord{};
  std::memset(record.ReplyText, 0, sizeof record.ReplyText);
  // A reply of 64 or more bytes fills the field with no NUL, so readers must bound their reads by
  // its size.
  if (reply) std::memcpy(record.ReplyText, reply, strnlen(reply, sizeof record.ReplyText));
  record.Weight = weight;
  record.Status = status;
  record.Key = key;
}

void SetScalePresetWeight(double grams) {
  std::lock_guard lock(ScaleMutex());
  Scale().PresetWeight = grams;
}

void SetScaleDisplayText(const char* text) {
  std::lock_guard lock(ScaleMutex());
  char(&target)[128] = Scale().DisplayText;
  std::memset(target, 0, sizeof target);
  // One byte is held back, so this text, unlike the reply, always ends in a NUL.
  if (text) std::memcpy(target, text, strnlen(text, sizeof target - 1));
}

void SetScaleStatus(std::int32_t status) {
  std::lock_guard lock(ScaleMutex());
  Scale().Status = status;
}

std::atomic<std::int32_t> ScaleThreadMode{0};
std::atomic<double> ScaleSoftwareTare{0.0};
std::atomic<std::int32_t> MemoryNamePosition{0};
char MemoryName[21] = {};
MeasuredSampleLabelRecord MeasuredSampleLabel;

}  // namespace core

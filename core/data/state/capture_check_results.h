#pragma once
// The autocapture check's results, kept until its next run: each work's effect type from its
// formula and the automatic judgement of its target, and the run's statistics.

#include <cstdint>

namespace core {

struct CaptureCheckResultsRecord {
  std::int32_t panelState = 0;  // 0 nothing, 1 the sample image, 2 "First Calc."
  std::int32_t selectedWork = -1;
  std::int32_t effectType[200] = {};  // 0 neither, 1 metallic, 2 metallic and pearl, 3 pearl
  std::int32_t judgement[200] = {};   // 1 Metallic, 2 Metallic & Pearl, 3 Pearl
  std::int32_t total = 0, complete = 0, accept = 0, error = 0;
  // "M but P", "M & P but M", "M & P but P", "P but M", "P but M & P"
  std::int32_t confusions[5] = {};
};
extern CaptureCheckResultsRecord CaptureCheckResults;

}  // namespace core

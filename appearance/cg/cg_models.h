#pragma once
// The CG sample and the appearance models the writers sample: each is prepared once from
// the sample's spectra and then asked for a colour at a light and a viewing direction.

#include <memory>

#include "appearance/aspecular_lookups.h"
#include "appearance/geometry_log_tables.h"
#include "appearance/incidence_group_tables.h"
#include "appearance/incidence_groups.h"
#include "core/colour/colour_types.h"

namespace appearance {

inline constexpr int kCgRows = 100;
inline constexpr int kCgRowValues = 35;

// The five arguments of a CG output. Row r of `spectra` belongs to row r of WorkingGeometry.
struct CgSample {
  const MeasurementRow* spectra = nullptr;      // kCgRows rows
  const core::ColourTriple* colours = nullptr;  // kCgRows XYZ, may be null
  const float* image_bands = nullptr;           // 3 x 7, may be null
  const float* texture = nullptr;               // Sg, Si, Sa at 15, 45, 75, then G; may be null
};

// A colour at a light direction (ti, pi) and a viewing direction (to, po), radians in the
// model's own convention; out[3] is the validity (1.0 when the model had a value).
class CgColourModel {
 public:
  virtual ~CgColourModel() = default;
  virtual void Colour(float ti, float pi, float to, float po, float out[4]) const = 0;
};

// The five-angle table over the aspecular angle.
class FiveAngleCgModel final : public CgColourModel {
 public:
  // Build mode as the table builder takes it (0 working RGB from the spectra, 1 from the
  // caller's XYZ, 2 XYZ from the spectra); `lookup_mode` as InterpolateColorByAspecular's.
  FiveAngleCgModel(const MeasurementRow* spectra, int build_mode, int lookup_mode,
                   core::ColourTriple* triples = nullptr);
  void Colour(float ti, float pi, float to, float po, float out[4]) const override;
  const AspecularColorTable& table() const { return table_; }

 private:
  AspecularColorTable table_{};
  AspecularWeights weights_{};
  int lookup_mode_;
};

// The five-angle spectral table.
class FiveAngleSpectralModel {
 public:
  explicit FiveAngleSpectralModel(const MeasurementRow* spectra);
  void Spectrum(float ti, float pi, float to, float po, int mode, float out[31]) const;

 private:
  AspecularSpectralTable table_{};
  AspecularWeights weights_{};
};

// The in-plane geometries grouped by incidence, one colour table and one spectral table per
// group.
class IncidenceCgModel final : public CgColourModel {
 public:
  IncidenceCgModel(const MeasurementRow* spectra, int evaluate_mode);
  void Colour(float ti, float pi, float to, float po, float out[4]) const override;
  int group_count() const { return group_count_; }
  // Group `group`'s spectral table (0 .. group_count() - 1).
  const IncidenceGroupSpectralTable& spectral_table(int group) const;

 private:
  struct Tables;
  std::shared_ptr<Tables> tables_;
  int group_count_ = 0;
  int evaluate_mode_;
};

// The goniometric spectral tables over every measured row: the spectrum at the geometry
// (degrees from the normal; the incidence azimuth is 180), times the sine of the incidence
// angle, as working RGB. The validity is 1.
class GonioCgModel final : public CgColourModel {
 public:
  // `as_elevations`: the grid's polar angles go to the tables as 90 minus themselves.
  explicit GonioCgModel(const MeasurementRow* spectra, bool as_elevations = false);
  // ti, to and po in radians as the grids give them; pi is not read.
  void Colour(float ti, float pi, float to, float po, float out[4]) const override;
  // The same at a geometry record (theta-in, phi-in, theta-out, phi-out) in degrees.
  void ColourAt(double geometry[4], double incidence_degrees, float out[4]) const;
  bool ready() const { return ready_; }

 private:
  bool ready_ = false;
  bool as_elevations_ = false;
};

}  // namespace appearance

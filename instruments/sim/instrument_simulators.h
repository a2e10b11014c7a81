#pragma once
// Simulated serial spectrophotometers and scales, one per protocol family, each answering on
// a pseudo-terminal from the framing of its protocol. Values are percent reflectance (or
// grams) as the device would send them.

#include <cstdint>
#include <string>
#include <vector>

#include "instruments/sim/line_simulator.h"

namespace instruments::sim {

// Percent values per band (31) of up to 10 curves.
using Curves = std::vector<std::vector<double>>;
// Curves whose value at curve c, band b is base + c + b / 10 (each curve tells apart).
Curves RampCurves(int count, double base);

// The X-Rite MA-68 family block: five columns of `bands` bands.
std::string Ma68Block(const Curves& columns, int bands = 31);

// MA-68II / MA-48 / MA-61NSJP: answers "ms\r\n" with the block, takes the naming commands;
// Trigger() sends the block unasked.
class Ma68Simulator : public LineSimulator {
 public:
  ~Ma68Simulator() override { Stop(); }
  explicit Ma68Simulator(Curves columns) : columns_(std::move(columns)) {}
  void Trigger();
  // Cuts every block sent to `length` bytes (a reply that stops half-way).
  void TruncateBlocks(std::size_t length);

 protected:
  std::optional<std::string> TakeCommand(std::string& pending) override { return TakeThrough(pending, "\n"); }
  std::string Answer(const std::string& command) override;

 private:
  std::string Block();
  Curves columns_;
  std::size_t truncate_ = 0;
};

// CM-512m3 (model 4: "MES\r", "&\r" per answer, "CAL\r", "UZC\r") and CM-2600d (26: the same
// with CR LF, answering two comma lines to "MES").
class KonicaSimulator : public LineSimulator {
 public:
  ~KonicaSimulator() override { Stop(); }
  // CM-512m3: curves 0..2 are the 25, 45 and 75 degree angles; CM-2600d: curves 0 and 1 the
  // two lines.
  KonicaSimulator(int model, Curves curves) : model_(model), curves_(std::move(curves)) {}
  // The status every command answers ("OK00", "OK01", "ER02" ...).
  void SetStatus(std::string status);

 protected:
  std::optional<std::string> TakeCommand(std::string& pending) override {
    return TakeThrough(pending, model_ == 4 ? "\r" : "\n");
  }
  std::string Answer(const std::string& command) override;

 private:
  int model_;
  Curves curves_;
  std::string status_ = "OK00";
  int data_answers_ = 0;
};

// The i7: "measure\r" answers the two lists at 18 and 397 ending '>', the calibration
// commands one line with the flags in positions 0 and 1.
class I7Simulator : public LineSimulator {
 public:
  ~I7Simulator() override { Stop(); }
  explicit I7Simulator(Curves curves) : curves_(std::move(curves)) {}
  // The answer's first two characters ("00": measured; "9x": needs calibration).
  void SetMeasureFlags(std::string flags);
  // The calibration answer's flags ("10" white done, "01" zero done).
  void SetCalibrationFlags(std::string flags);
  // Answers a measurement with only its first `length` characters and the prompt.
  void TruncateMeasurement(std::size_t length);
  // Ends a measurement answer without its prompt character.
  void DropPrompt();

 protected:
  std::optional<std::string> TakeCommand(std::string& pending) override { return TakeThrough(pending, "\r"); }
  std::string Answer(const std::string& command) override;

 private:
  Curves curves_;
  std::string measure_flags_ = "00";
  std::string calibration_flags_ = "11";
  std::size_t truncate_ = 0;
  bool prompt_ = true;
};

// The CM-M6: binary packets; STSG reports completion after `polls_to_complete` status polls;
// MSCG/VALG answer spectra of set s, geometry g at base 10 s + g (ramp over the bands).
class CmM6Simulator : public LineSimulator {
 public:
  ~CmM6Simulator() override { Stop(); }
  void SetStoredRecords(int count);
  void SetPollsToComplete(int polls);  // -1: never completes
  // The next `count` spectrum replies are one byte short.
  void SetShortSpectra(int count);
  static double Value(int set, int geometry, int band) { return 10.0 * set + geometry + band / 10.0; }
  // A reply packet with `data` after the 32-byte header and the checksum.
  static std::string Reply(std::string_view command, std::string_view data);

 protected:
  std::optional<std::string> TakeCommand(std::string& pending) override;
  std::string Answer(const std::string& command) override;

 private:
  int stored_ = 3;
  int polls_to_complete_ = 2;
  int polls_ = 0;
  int short_spectra_ = 0;
};

// An electronic scale of one code: answers its read command with its reply line (scale 108
// streams its readings by itself) and its zero command by settling at `zero_weight`.
class ScaleSimulator : public LineSimulator {
 public:
  ~ScaleSimulator() override { Stop(); }
  explicit ScaleSimulator(int code) : code_(code) {}
  void SetReading(double grams, bool stable);
  void SetZeroWeight(double grams);  // where a zero command leaves the scale
  // The display scale (107): 'N' (Next) or 'C' (Complete) answers the next read.
  void PressKey(char key);
  // The reply line the scale sends for the reading (with its line end).
  static std::string ReplyLine(int code, double grams, bool stable);

 protected:
  std::optional<std::string> TakeCommand(std::string& pending) override;
  std::string Answer(const std::string& command) override;
  void Tick() override;

 private:
  int code_;
  double grams_ = 0.0;
  bool stable_ = true;
  double zero_weight_ = 0.0;
  char key_ = 0;
};

}  // namespace instruments::sim

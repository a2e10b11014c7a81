#pragma once
// A goniospectrophotometer behind the GP-IB layer's eight operations: it answers the
// command set with readings made from a known appearance model, attenuated by its ND
// filters and G1 as a real detector would be, and reports over-range ("EO2") while the
// sample or reference counts exceed the detector's range, so that filter ranging and the
// calibration run can be tested end to end. For tests and demonstrations only.

#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "instruments/gonio/gpib_layer.h"

namespace instruments::sim {

class GoniometerSim final : public gonio::GpibBoard {
 public:
  // Reflectance (a fraction) of the sample at the arms' and stages' position, band 0..34.
  using Model =
      std::function<double(double illuminant, double receiver, double tilt_steps, double rotation_steps, int band)>;

  GoniometerSim();
  void SetModel(Model model);
  // Detector counts of a reflectance of 1 through clear filters (sample) and of the reference beam.
  void SetCounts(double sample_full_scale, double reference_full_scale);
  // While false every wait times out (code 254) and leaves the reply buffer as it was.
  void SetAnswering(bool answering);
  // The instrument's bus address (1 unless set) and its serial-poll status byte (0x40 asks
  // for service; a poll that reads it clears that bit, as an instrument does).
  void SetBusAddress(int address);
  void SetStatusByte(int status);
  int StatusByte() const;
  // The board's own address and controller role as its initialisation reports them.
  void SetBoard(int own_address, bool master);
  int Triggers() const;
  // Open after GpibOpen, closed again by GpibClose.
  bool LinkOpen() const;

  std::vector<std::string> Commands() const;
  void ClearCommands();
  int CountOf(std::string_view command) const;

  // Where the arms stand (degrees) and the filter positions (1..5, G1 in).
  double Illuminant() const;
  double Receiver() const;
  int SampleFilter() const;
  int ReferenceFilter() const;
  bool G1In() const;
  int TiltSteps() const;
  int RotationSteps() const;

  // The board's operations.
  int Open() override;
  void Close() override;
  int SetTimeout(int) override { return 0; }
  int SetWaitMode(int) override { return 0; }
  int Send(std::string_view command) override;
  int WaitReply(char* reply, std::size_t size) override;
  void ReadLevel(int level[35][3]) override;
  void ReadEncoder(double angles[3]) override;
  int InitialiseBoard(int& own_address, int& not_master) override;
  int Talk(std::span<const int> addresses, std::string_view data, int delimiter) override;
  int Listen(std::span<const int> addresses, std::span<char> buffer, int& length, int delimiter) override;
  int DeviceGet(int address) override;
  int SerialPoll(std::span<const int> addresses, int (&poll)[gonio::kGpibPollEntries]) override;

 private:
  double Transmission() const;
  double ReferenceTransmission() const;
  double SampleCount(int band) const;
  double ReferenceCount() const;
  bool OverRange() const;
  int SendLocked(std::string_view command);

  mutable std::mutex mutex_;
  Model model_;
  double sample_full_scale_ = 30000, reference_full_scale_ = 40000;
  bool answering_ = true;
  double illuminant_ = 0, receiver_ = 0;
  int tilt_steps_ = 0, rotation_steps_ = 0;
  int sample_filter_ = 1, reference_filter_ = 1;
  bool g1_ = false;
  int bus_address_ = 1, status_byte_ = 0, own_address_ = 0, triggers_ = 0;
  bool master_ = true, link_open_ = false;
  std::vector<std::string> replies_;
  std::vector<std::string> commands_;
};

}  // namespace instruments::sim

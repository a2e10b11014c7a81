#include "core/data/records/tolerance_record.h"

#include "core/data/records/record_walk.h"

namespace core {

namespace {

using namespace record_walk;

template <class Io, class T>
void WalkTolerance(Io& io, T& t) {
  F32s(io, 0, t.DeltaEab);
  F32s(io, 40, t.DeltaECmc);
  F32s(io, 80, t.DeltaE94);
  F32s(io, 120, t.DeltaL);
  F32s(io, 160, t.DeltaA);
  F32s(io, 200, t.DeltaB);
  F32s(io, 240, t.DeltaAbRadius);
  F32s(io, 280, t.DeltaC);
  F32s(io, 320, t.DeltaH);
  F32s(io, 360, t.Odr);
  F32s(io, 400, t.Dod);
  F32s(io, 440, t.OffsetL);
  F32s(io, 480, t.OffsetA);
  F32s(io, 520, t.OffsetB);
  F32s(io, 560, t.OffsetC);
  F32s(io, 600, t.OffsetH);
  I16s(io, 640, t.LightnessFactor);
  I16s(io, 660, t.ChromaFactor);
  I16s(io, 680, t.HueFactor);
  I16s(io, 700, t.GravFactor);
  F32s(io, 720, t.FlopLimit1);
  F32s(io, 760, t.FlopLimit2);
  F32s(io, 800, t.DeltaE00);
  F32s(io, 840, t.EditorValues);
  F32s(io, 848, t.Din6175);
  U8s(io, 888, t.Reserved888);
  io.I16(896, t.DeltaEFormula);
  U8s(io, 898, t.Reserved898);
}

template <class Io, class T>
void WalkToleranceExtension(Io& io, T& t) {
  F32s(io, 0, t.Values);
}

}  // namespace

void UnpackTolerance(std::span<const std::uint8_t> bytes, ToleranceRecord& out) {
  Unpack io{platform::bytes::ByteReader(bytes.first(kToleranceRecordSize))};
  WalkTolerance(io, out);
}

void PackTolerance(const ToleranceRecord& in, std::span<std::uint8_t> bytes) {
  Pack io{platform::bytes::ByteWriter(bytes.first(kToleranceRecordSize))};
  WalkTolerance(io, in);
}

void UnpackToleranceExtension(std::span<const std::uint8_t> bytes, ToleranceExtension& out) {
  Unpack io{platform::bytes::ByteReader(bytes.first(kToleranceExtensionSize))};
  WalkToleranceExtension(io, out);
}

void PackToleranceExtension(const ToleranceExtension& in, std::span<std::uint8_t> bytes) {
  Pack io{platform::bytes::ByteWriter(bytes.first(kToleranceExtensionSize))};
  WalkToleranceExtension(io, in);
}

}  // namespace core

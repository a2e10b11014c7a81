/*
 * Converts tolerance records and their extensions between structs and flat byte images. One
 * template gives each record field its byte offset, and the reading or writing adapter passed to
 * it decides the direction, so both directions share one layout. The extension is a plain run of
 * 13 floats and does without the template.
 */
#include "core/data/tolerance_record.h"

#include "platform/bytes/bytes.h"

namespace core {

namespace {

// T is deduced as const when packing, so the same calls serve both adapters. An array must fit the
// gap before the next offset: 0 to 40 has room for ten floats, 640 to 660 for ten shorts.
template <class Io, class T>
void WalkTolerance(Io& io, T& t) {
  io.Floats(0, t.DeltaEab);
  io.Floats(40, t.DeltaECmc);
  io.Floats(80, t.DeltaE94);
  io.Floats(120, t.DeltaL);
  io.Floats(160, t.DeltaA);
  io.Floats(200, t.DeltaB);
  io.Floats(240, t.DeltaAbRadius);
  io.Floats(280, t.DeltaC);
  io.Floats(320, t.DeltaH);
  io.Floats(360, t.Odr);
  io.Floats(400, t.Dod);
  io.Floats(440, t.OffsetL);
  io.Floats(480, t.OffsetA);
  io.Floats(520, t.OffsetB);
  io.Floats(560, t.OffsetC);
  io.Floats(600, t.OffsetH);
  io.Shorts(640, t.LightnessFactor);
  io.Shorts(660, t.ChromaFactor);
  io.Shorts(680, t.HueFactor);
  io.Shorts(700, t.GravFactor);
  io.Floats(720, t.FlopLimit1);
  io.Floats(760, t.FlopLimit2);
  io.Floats(800, t.DeltaE00);
  io.Floats(840, t.EditorValues);
  io.Floats(848, t.Din6175);
  // Reserved bytes are carried both ways, so a record unpacked and packed again keeps them.
  io.Bytes(888, t.Reserved888);
  io.Short(896, t.DeltaEFormula);
  io.Bytes(898, t.Reserved898);
}

struct In {
  platform::bytes::ByteReader r;
  template <std::size_t N>
  void Floats(std::size_t o, float (&v)[N]) {
    for (std::size_t i = 0; i < N; ++i) v[i] = r.F32(o + 4 * i);
  }
  template <std::size_t N>
  void Shorts(std::size_t o, std::int16_t (&v)[N]) {
    for (std::size_t i = 0; i < N; ++i) v[i] = r.I16(o + 2 * i);
  }
  void Short(std::size_t o, std::int16_t& v) { v = r.I16(o); }
  template <std::size_t N>
  void Bytes(std::size_t o, std::uint8_t (&v)[N]) {
    r.RawInto(o, v);
  }
};

struct Out {
  platform::bytes::ByteWriter w;
  template <std::size_t N>
  void Floats(std::size_t o, const float (&v)[N]) {
    for (std::size_t i = 0; i < N; ++i) w.F32(o + 4 * i, v[i]);
  }
  template <std::size_t N>
  void Shorts(std::size_t o, const std::int16_t (&v)[N]) {
    for (std::size_t i = 0; i < N; ++i) w.I16(o + 2 * i, v[i]);
  }
  void Short(std::size_t o, std::int16_t v) { w.I16(o, v); }
  template <std::size_t N>
  void Bytes(std::size_t o, const std::uint8_t (&v)[N]) {
    w.Raw(o, v);
  }
};

}  // namespace

void UnpackTolerance(std::span<const std::uint8_t> bytes, ToleranceRecord& out) {
  // The span must hold at least kToleranceRecordSize bytes, as first() requires; bytes beyond that
  // are ignored here and left alone when packing.
  In io{platform::bytes::ByteReader(bytes.first(kToleranceRecordSize))};
  WalkTolerance(io, out);
}

void PackTolerance(const ToleranceRecord& in, std::span<std::uint8_t> bytes) {
  Out io{platform::bytes::ByteWriter(bytes.first(kToleranceRecordSize))};
  WalkTolerance(io, in);
}

void UnpackToleranceExtension(std::span<const std::uint8_t> bytes, ToleranceExtension& out) {
  platform::bytes::ByteReader r(bytes.first(kToleranceExtensionSize));
  for (std::size_t i = 0; i < 13; ++i) out.Values[i] = r.F32(4 * i);
}

void PackToleranceExtension(const ToleranceExtension& in, std::span<std::uint8_t> bytes) {
  platform::bytes::ByteWriter w(bytes.first(kToleranceExtensionSize));
  for (std::size_t i = 0; i < 13; ++i) w.F32(4 * i, in.Values[i]);
}

}  // namespace core

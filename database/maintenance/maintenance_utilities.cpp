/*
 * Carries measured colours through the general set in two stages, reports on that set, and gives
 * imports their formula lookups and count checks. Set-wide work runs a search that fills
 * DBHitTable, then loads each hit into the shared record buffers, unpacks it, changes it, packs it
 * and writes it back. The buffers, DBSetSelector and the image blocks are global state, so a
 * record has to be unpacked or copied before the next access. UpdateActualFromMeasurement marks
 * the comment of an entry it updates, and UpdateTargetFromActual later picks entries by that mark.
 * The material checks need the colorant tables loaded, as they match codes against colorant names.
 */
#include "database/maintenance/maintenance_utilities.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/operation_log.h"
#include "core/data/records/path_helpers.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "database/store/search_types.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace {

void Show(const std::string& text) { platform::prompt::MessageBox(text, "", platform::prompt::MB_OK); }

// Cuts at the first zero byte before stripping blanks, so a fixed-width field gives its text
// without the padding. A field of blanks or zeros gives an empty string.
std::string Trim(std::string_view s) {
  s = s.substr(0, s.find('\0'));
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Keeps the whole width of the field, zero padding included. Logging through c_str() stops at the
// first zero, but a comparison or a length needs Trim first, as ReportColourCodeSources does.
std::string Text(std::span<const char> f) { return std::string(f.data(), f.size()); }

// Both counts come from the instrument settings and are clamped to the record's array sizes, so
// the loops below cannot run past the fixed arrays whatever the settings hold.
int Geometries() { return std::clamp(core::MeasureConditions.MeasuredGeometryCount, 0, kDBGeometries); }
int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, kDBBands); }

void SelectGeneralSet() { MakeSearchIndexCurrent(kGeneralSet); }

// Fills DBHitTable and returns the number of hits. Callers walk the table from 0 up to that number
// and must not start another search while they do.
int SearchEveryStep() {
  SelectGeneralSet();
  return SearchDatabase(5, 0, DBCoatTypeFilter{}, 0);
}

bool AnyNonZero(const float (&v)[10]) {
  return std::any_of(std::begin(v), std::end(v), [](float x) { return x != 0.0f; });
}

// The measure-data set record in memory: its reflectance, values and images.
struct MeasuredData {
  float reflectance[10][31];
  float values[6];
  float texture[10];
};

// The texture values come in memory order (the record stores Sg, Sa, Si per angle), as the
// comment record's step texture holds them.
MeasuredData ReadMeasuredData() {
  // The static record is scratch space that the next call overwrites, so the result is copied out
  // and returned by value. The 310 floats copied below are 10 angles of 31 bands.
  static core::measure_codec::MeasureSetRecord record;
  core::measure_codec::Unpack(core::MeasureDataSetRecordBuffer, record);
  MeasuredData m{};
  std::copy(&record.spectra[0][0], &record.spectra[0][0] + 310, &m.reflectance[0][0]);
  std::copy(std::begin(record.image_values), std::end(record.image_values), m.values);
  std::copy(std::begin(record.texture), std::end(record.texture), m.texture);
  return m;
}

// Additives are counted in ax and left out of total(), because the checks limit them separately
// from the colorants.
struct Counts {
  int cl = 0, em = 0, ep = 0, ff = 0, ax = 0;
  int total() const { return cl + em + ep + ff; }
};

// Whether a layer's counts pass what the layer holds of each category in its structure.
bool Exceeds(const Counts& n, const core::CoatLayer& layer) {
  // The range from..to is half open, so its difference is the number of places: from 4 and to 6
  // allow two materials, and a third exceeds. Additives are not looked at here.
  const int counts[4] = {n.cl, n.em, n.ep, n.ff};
  for (int c = 0; c < 4; ++c)
    if (counts[c] > layer.kinds[c].to - layer.kinds[c].from) return true;
  return false;
}

// The code need only be the start of the name. An empty code would match every name, so the loops
// over formula positions skip empty codes before they call this.
bool BeginsWith(const char* name, const std::string& code) {
  return std::strncmp(name, code.c_str(), code.size()) == 0 && ::strnlen(name, 64) >= code.size();
}

Counts CountMaterials(const std::string (&codes)[15], const float (&amounts)[15]) {
  Counts c;
  // A position counts only with both a code and a non-zero amount. Each colorant whose name begins
  // with the code adds one, so a code that starts two metallic names adds two to em.
  for (int i = 0; i < 15; ++i) {
    if (amounts[i] == 0.0f || codes[i].empty()) continue;
    for (int id = 0; id < core::kColorantSlots; ++id) {
      if (BeginsWith(core::ColorantName[core::kAbsorption][id], codes[i])) ++c.cl;
      if (BeginsWith(core::ColorantName[core::kMetallic][id], codes[i])) ++c.em;
      if (BeginsWith(core::ColorantName[core::kPearl][id], codes[i])) ++c.ep;
      if (BeginsWith(core::ColorantName[core::kFlopControl][id], codes[i])) {
        // The flop-control table holds both kinds of material: roles 3 and 5 are counted as
        // additives, the other roles as FF.
        const std::int16_t role = core::FfLayerRole[id];
        ++(role == 3 || role == 5 ? c.ax : c.ff);
      }
    }
  }
  return c;
}

// The limit checks report to the diagnostic output.
void Diagnostic(const std::string& text) {
  std::fputs(text.c_str(), stderr);
  std::fputc('\n', stderr);
}

// A column past the end of a short row reads as empty, so the table lookups need no length check
// of their own.
std::string Cell(const std::vector<std::string>& row, std::size_t column) {
  return column < row.size() ? row[column] : std::string();
}

}  // namespace

int ListSubfolders(const std::string& folder_in, std::vector<std::string>& list, int fullPath) {
  std::string folder = folder_in;
  core::EnsureTrailingBackslash(folder);
  // A missing folder returns 0 and leaves the list untouched. Otherwise names are appended, so a
  // caller that wants only this folder's names passes an empty list.
  if (!platform::fs::FolderExists(folder)) return 0;
  for (const auto& found : platform::fs::FindFiles(folder + "*")) {
    if (found.name.empty() || found.name[0] == '.' || !found.is_folder) continue;
    list.push_back(fullPath != 0 ? folder + found.name : found.name);
  }
  return 1;
}

int UpdateActualFromMeasurement(const std::string& maker, const std::string& vor, const std::string& colour,
                                const std::string& imageBasePath, int twoLayerCheck) {
  const char* v = vor.c_str();
  const char* m = maker.c_str();
  const char* c = colour.c_str();
  int ok = 0, ng = 0;
  int big_de = 0, already_byk = 0, base_of_2layer = 0, db_error = 0;
  // Decoded once before the loop, because the same measurement is applied to every hit. The caller
  // must have filled both DBHitTable and the two measure-data buffers, as no search or measurement
  // read happens here.
  const MeasuredData measured = ReadMeasuredData();
  const int geometries = Geometries(), bands = Bands();
  for (int i = 0; i < DBHitTable.count; ++i) {
    core::DBSetSelector = DBHitTable.set_code[i];
    const int entry = DBHitTable.entry[i];
    // Reads the step the hit names, while the writes further down go to step 0 of the entry.
    if (AccessDatabaseRecord(kDbRead, kPartHeaderCommentStep, entry, DBHitTable.step[i]) != 0) {
      ++ng, db_error = 1;
      core::WriteUserOperationLog("[TORVEL MD->Actual] READ DB ERROR: VOR=%s,Maker=%s,ColorCode=%s", v, m, c);
      continue;
    }
    DBHeaderRecord header;
    DBStepRecord step;
    DBCommentRecord comment;
    UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
    UnpackStepRecord(core::DBStepRecordBuffer, step);
    UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
    // Header text 4 holds the code of a top layer where there is one, so with the check on, a
    // filled text means that this entry belongs to a two-layer colour and is left alone.
    if (twoLayerCheck != 0 && !Trim(std::string_view(header.headerText4, ::strnlen(header.headerText4, 32))).empty()) {
      ++ng, base_of_2layer = 1;
      core::WriteUserOperationLog("[TORVEL MD->Actual] NOT UPDATE BASE VOR OF 2LAYER: VOR=%s,Maker=%s,ColorCode=%s", v,
                                  m, c);
      continue;
    }
    // A non-zero target texture marks an entry whose reference already came from the
    // texture-measuring instrument, the same sign ReportColourCodeSources uses. Such an entry is
    // not overwritten once its step has a status.
    if (step.status != 0 && AnyNonZero(comment.targetTexture)) {
      ++ng, already_byk = 1;
      core::WriteUserOperationLog(
          "[TORVEL MD->Actual] NOT UPDATE ALREADY MEASURED BY BYK: VOR=%s,Maker=%s,ColorCode=%s", v, m, c);
      continue;
    }
    // Mean colour difference between the stored target and the new measurement over the
    // geometries, always under D65 and the 10 degree observer whatever the current settings are.
    // Over five geometries a sum of 49 gives 9.8 and is accepted, while a sum of 50 gives 10.0 and
    // is refused. With status 0 there is no comparison and de stays 0, which also goes into the
    // mark.
    double de = 0.0;
    if (step.status != 0 && geometries > 0) {
      for (int g = 0; g < geometries; ++g) {
        double target[31] = {}, sample[31] = {};
        for (int b = 0; b < 31; ++b) target[b] = header.targetSpectra[g][b], sample[b] = measured.reflectance[g][b];
        de += core::DeltaEab(core::SpectrumToLab(sample, core::kIlluminantD65, core::kObserver10),
                             core::SpectrumToLab(target, core::kIlluminantD65, core::kObserver10));
      }
      de /= geometries;
      if (de >= 10.0) {
        ++ng, big_de = 1;
        core::WriteUserOperationLog("[TORVEL MD->Actual] NOT UPDATE BIG DE: DE=%f,VOR=%s,Maker=%s,ColorCode=%s", de, v,
                                    m, c);
        continue;
      }
    }
    step.status = kStatusSelfLearning;
    // A zero-filled copy with a fixed pitch of 31 doubles per geometry, the layout SpectraToLab is
    // given below. Bands beyond the instrument's count stay 0.
    double stored[kDBGeometries][31] = {};
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b)
        step.trialSpectra[g][b] = measured.reflectance[g][b], stored[g][b] = step.trialSpectra[g][b];
    core::ColourTriple lab[kDBGeometries];
    // The stored Lab values use the current illuminant and observer, unlike the D65 comparison
    // above.
    if (geometries > 0)
      core::SpectraToLab(stored[0], 31, 31, static_cast<std::size_t>(geometries), lab, core::kIlluminantCurrent,
                         core::kObserverCurrent);
    for (int g = 0; g < geometries; ++g)
      for (int k = 0; k < 3; ++k) step.trialLab[g][k] = static_cast<float>(lab[g][static_cast<std::size_t>(k)]);
    // The first image angle from the set record, the second and third from its image record.
    UnpackImageStatBlock(std::span<const std::uint8_t>(
                             core::MeasureDataSetRecordBuffer + core::measure_codec::set::kBlock, kImageStatBlockSize),
                         DBStepImageBlocks, 0);
    UnpackImageRecord(core::MeasureDataSetRecordBuffer2, DBStepImageBlocks);
    std::copy(std::begin(measured.texture), std::end(measured.texture), comment.stepTexture);
    std::copy(std::begin(measured.values), std::end(measured.values), comment.stepImageValues);
    // The whole comment is cleared first so that no tail of a longer old text remains behind the
    // mark.
    std::memset(comment.comment, 0, sizeof comment.comment);
    // UpdateTargetFromActual finds its entries by the first twelve characters, "BYK-MACI KVR", so
    // a change to this prefix has to be made in both places.
    const std::string mark = platform::text::Format("BYK-MACI KVR DE=%f", de);
    std::memcpy(comment.comment, mark.data(), std::min<std::size_t>(mark.size(), 127));
    PackStepRecord(step, core::DBStepRecordBuffer);
    PackCommentRecord(comment, core::DBCommentRecordBuffer);
    // Both records are already packed, and each write takes its own part of the buffers. A failure
    // counts the hit as NG and moves on to the next one.
    if (AccessDatabaseRecord(kDbWrite, kPartComment, entry, 0) != 0) {
      ++ng, db_error = 1;
      core::WriteUserOperationLog("[TORVEL MD->Actual] Read_Write_DB COMMENT failed VOR=%s,Maker=%s,ColorCode=%s", v, m,
                                  c);
      continue;
    }
    if (AccessDatabaseRecord(kDbWrite, kPartStep, entry, 0) != 0) {
      ++ng, db_error = 1;
      core::WriteUserOperationLog("[TORVEL MD->Actual] Read_Write_DB VALUE failed VOR=%s,Maker=%s,ColorCode=%s", v, m,
                                  c);
      continue;
    }
    static const char* kSuffix[4] = {"%s_M.bmp", "%s_S15.bmp", "%s_S45.bmp", "%s_S75.bmp"};
    // k selects the suffix and also the image number: 1 is _M, 2 is _S15, 3 is _S45 and 4 is _S75.
    // Each picture is copied to two paths that differ in the second argument, and an empty path is
    // skipped.
    for (int k = 1; k <= 4; ++k) {
      const std::string from = platform::text::Format(kSuffix[k - 1], imageBasePath.c_str());
      const std::string own = core::BuildSampleImagePath(1, 0, entry, 0, 0, k);
      const std::string step0 = core::BuildSampleImagePath(1, 1, entry, 0, 0, k);
      if (!own.empty()) platform::fs::CopyFile(from, own);
      if (!step0.empty()) platform::fs::CopyFile(from, step0);
    }
    ++ok;
  }
  // OK and NG count hits, but the four values in brackets are flags: BIG_DE:1 means that at least
  // one hit was refused for that reason, not exactly one. A single updated entry is enough for the
  // line to begin with OK.
  core::WriteUserOperationLog(
      "[TORVEL MD->Actual] %s VOR=%s,Maker=%s,ColorCode=%s, OK=%d "
      "NG=%d[BIG_DE:%d,ALREADY_BYK:%d,BASEOF2LAYER:%d,DBERROR:%d]",
      ok > 0 ? "OK" : "FAILED", v, m, c, ok, ng, big_de, already_byk, base_of_2layer, db_error);
  return ok;
}

void UpdateTargetFromActual() {
  const int hits = SearchEveryStep();
  core::WriteUserOperationLog("%s", "[TORVEL Actual->Target]=> START");
  int updated = 0;
  const int geometries = Geometries(), bands = Bands();
  for (int i = 0; i < hits; ++i) {
    core::DBSetSelector = DBHitTable.set_code[i];
    const int entry = DBHitTable.entry[i];
    // The whole record is loaded because the header, index and comment are all changed and written
    // back. A hit that cannot be read is passed over without a log line.
    if (AccessDatabaseRecord(kDbRead, kPartAll, entry, DBHitTable.step[i]) != 0) continue;
    DBCommentRecord comment;
    UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
    // Compares exactly the twelve characters of the mark, so the DE value behind it does not
    // matter.
    if (std::strncmp(comment.comment, "BYK-MACI KVR", 12) != 0) continue;
    DBHeaderRecord header;
    DBStepRecord step;
    DBIndexRecord index;
    UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
    UnpackStepRecord(core::DBStepRecordBuffer, step);
    UnpackIndexRecord(core::DBIndexRecordBuffer, index);
    // The index keeps colour tags for three angles, taken from every second geometry beginning at
    // the shift: with a shift of 1 they are geometries 1, 3 and 5. They have to follow the new
    // target, or searches through the index would still use the old colour.
    const int p = TagAngleShift(geometries);
    for (int a = 0; a < 3; ++a)
      for (int k = 0; k < 3; ++k) index.stepColourTag[0][a][k] = ColourTagValue(step.trialLab[p + 2 * a][k]);
    for (int g = 0; g < geometries; ++g) {
      for (int b = 0; b < bands; ++b) header.targetSpectra[g][b] = step.trialSpectra[g][b];
      for (int k = 0; k < 3; ++k) header.targetLab[g][k] = step.trialLab[g][k];
    }
    // The images travel through these global blocks and not through the packed buffers, so the
    // entry's block must be replaced before the writes.
    DBEntryImageBlocks = DBStepImageBlocks;
    std::copy(std::begin(comment.stepTexture), std::end(comment.stepTexture), comment.targetTexture);
    std::copy(std::begin(comment.stepImageValues), std::end(comment.stepImageValues), comment.targetImageValues);
    // Removes the DE text and keeps the mark itself, so the entry still passes the test above in a
    // later run.
    std::memset(comment.comment + 12, 0, sizeof comment.comment - 12);
    PackHeaderRecord(header, core::DBHeaderRecordBuffer);
    PackIndexRecord(index, core::DBIndexRecordBuffer);
    PackCommentRecord(comment, core::DBCommentRecordBuffer);
    const std::string text2 = Text(HeaderTextField(core::DBHeaderRecordBuffer, 2));
    const std::string text4 = Text(HeaderTextField(core::DBHeaderRecordBuffer, 4));
    if (AccessDatabaseRecord(kDbWrite, kPartIndexHeader, entry, 0) != 0) {
      core::WriteUserOperationLog("[TORVEL Actual->Target] Read_Write_DB TAG HEADER failed rec=%d, VOR[%s,%s]", entry,
                                  text2.c_str(), text4.c_str());
      continue;
    }
    if (AccessDatabaseRecord(kDbWrite, kPartComment, entry, 0) != 0) {
      core::WriteUserOperationLog("[TORVEL Actual->Target] Read_Write_DB COMMENT failed rec=%d, VOR[%s,%s]", entry,
                                  text2.c_str(), text4.c_str());
      continue;
    }
    core::WriteUserOperationLog("[TORVEL Actual->Target] OK VOR[%s,%s]", text2.c_str(), text4.c_str());
    ++updated;
  }
  const std::string summary = platform::text::Format("[TORVEL Actual->Target] FINISHED %d records updated", updated);
  core::WriteUserOperationLog("%s", summary.c_str());
  Show(summary);
}

void FindLongestExtraText() {
  const int hits = SearchEveryStep();
  core::WriteUserOperationLog("%s", "[TORVEL Actual->Target]=> START");
  std::string longest, longest_code;
  for (int i = 0; i < hits; ++i) {
    core::DBSetSelector = DBHitTable.set_code[i];
    if (AccessDatabaseRecord(kDbRead, kPartHeader, DBHitTable.entry[i], DBHitTable.step[i]) != 0) continue;
    const std::string code = Text(HeaderTextField(core::DBHeaderRecordBuffer, 2));
    for (int k = 0; k < 4; ++k) {
      const char* item = reinterpret_cast<const char*>(core::DBHeader3RecordBuffer + layout::Item512(k));
      // The length is bounded by 512 because a completely filled item has no terminator.
      const std::string text = Trim(std::string_view(item, ::strnlen(item, 512)));
      // Strictly longer, so among texts of equal length the first one found is reported. The
      // length is that of the trimmed text in bytes, not in characters.
      if (text.size() > longest.size()) longest = text, longest_code = code;
    }
  }
  const std::string summary =
      platform::text::Format("LARRGEST COMMENT has %d BYTES\r\nVOR=%s,COMMENT=%s", static_cast<int>(longest.size()),
                             longest_code.c_str(), longest.c_str());
  core::WriteUserOperationLog("%s", summary.c_str());
  Show(summary);
}

void ReportColourCodeSources() {
  const int hits = SearchEveryStep();
  core::WriteUserOperationLog("%s", "VOR,CAMERA");
  std::vector<std::string> listed;
  int byk = 0, xrite = 0, noref = 0;
  for (int i = 0; i < hits; ++i) {
    core::DBSetSelector = DBHitTable.set_code[i];
    if (AccessDatabaseRecord(kDbRead, kPartAll, DBHitTable.entry[i], DBHitTable.step[i]) != 0) continue;
    const std::string code = Trim(Text(HeaderTextField(core::DBHeaderRecordBuffer, 2)));
    // A code is judged by its first readable hit, and later steps or entries with the same code
    // are skipped. A hit that failed to read is not listed, so another hit can still speak for its
    // code.
    if (std::find(listed.begin(), listed.end(), code) != listed.end()) continue;
    DBHeaderRecord header;
    DBCommentRecord comment;
    UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
    UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
    // No reference means that the step has no status and the first target reflectance is 0. What
    // remains is split by the target texture, which only the BYK measurement fills in this test.
    if (LoadedStepStatus() == 0 && header.targetSpectra[0][0] == 0.0f) {
      core::WriteUserOperationLog("%s,NOREF", code.c_str());
      ++noref;
    } else if (AnyNonZero(comment.targetTexture)) {
      core::WriteUserOperationLog("%s,BYK", code.c_str());
      ++byk;
    } else {
      core::WriteUserOperationLog("%s,X-RITE", code.c_str());
      ++xrite;
    }
    listed.push_back(code);
  }
  const std::string summary = platform::text::Format("TORVEL %d records VOR checked [byk=%d,xrite=%d,noref=%d]",
                                                     static_cast<int>(listed.size()), byk, xrite, noref);
  core::WriteUserOperationLog("%s", summary.c_str());
  Show(summary);
}

void CheckListedCodesDeleted(const std::vector<std::string>& codes) {
  SelectGeneralSet();
  int found_count = 0;
  // Clears all five header patterns and the comment pattern first, since the criteria are global
  // and a leftover pattern would narrow the search. At most 31 bytes of the code are copied into
  // the cleared field.
  auto search = [](int pattern, const std::string& code) {
    for (int k = 1; k <= 5; ++k)
      std::memset(HeaderPattern(DBSearchCriteria, k), 0, static_cast<std::size_t>(HeaderPatternLength(k)));
    std::memset(DBSearchCriteria.comment_pattern, 0, sizeof DBSearchCriteria.comment_pattern);
    std::memcpy(HeaderPattern(DBSearchCriteria, pattern), code.data(), std::min<std::size_t>(code.size(), 31));
    return SearchDatabase(4, 0, DBCoatTypeFilter{}, 0);
  };
  for (const std::string& listed : codes) {
    const std::string code = Trim(listed);
    // The code is looked for as a top-layer code in text 4 first, and in text 2 only when that
    // gives no hit at all. The loop below therefore walks the hits of whichever search ran last.
    int hits = search(4, code);
    if (hits == 0) hits = search(2, code);
    bool found = false;
    for (int i = 0; i < hits && !found; ++i) {
      core::DBSetSelector = DBHitTable.set_code[i];
      if (AccessDatabaseRecord(kDbRead, kPartAll, DBHitTable.entry[i], DBHitTable.step[i]) != 0) continue;
      // One deleted step among the hits settles the code as OK, and the loop stops there. A code
      // with no hits, or with only live steps, is logged as NG.
      found = LoadedStepStatus() == kStatusDeleted;
    }
    core::WriteUserOperationLog("VOR=%s is %s", code.c_str(), found ? "OK" : "NG");
    if (found) ++found_count;
  }
  Show(platform::text::Format("DONE %d deleted counts in %d", found_count, static_cast<int>(codes.size())));
}

int FindMasterRowByKey(const TextTable& table, const std::string& key, std::string (&out)[5]) {
  // Cleared before the search, so a key that is not found leaves five empty strings and not the
  // values of an earlier call.
  for (auto& o : out) o.clear();
  for (const auto& row : table) {
    if (Cell(row, 3) != key) continue;
    out[0] = Cell(row, 0), out[1] = Cell(row, 5), out[2] = Cell(row, 1), out[3] = Cell(row, 2), out[4] = Cell(row, 4);
    return 1;
  }
  return 0;
}

int FindMasterFormulaRows(const TextTable& table, const std::string& key, int& twoLayers, std::string (&codes1)[15],
                          float (&amounts1)[15], std::string (&codes2)[15], float (&amounts2)[15]) {
  twoLayers = 0;
  for (int j = 0; j < 15; ++j) codes1[j].clear(), codes2[j].clear(), amounts1[j] = amounts2[j] = 0.0f;
  for (std::size_t r = 0; r < table.size(); ++r) {
    if (Cell(table[r], 0) != key) continue;
    auto fill = [](const std::vector<std::string>& row, std::string(&codes)[15], float(&amounts)[15]) {
      for (std::size_t j = 0; j < 15; ++j) {
        // Codes and amounts alternate from column 2: position 0 uses columns 2 and 3, position 14
        // uses columns 30 and 31.
        codes[j] = Cell(row, 2 + 2 * j);
        amounts[j] = static_cast<float>(platform::text::LeadingDouble(Cell(row, 3 + 2 * j)));
      }
    };
    if (Cell(table[r], 1) == "1") fill(table[r], codes1, amounts1);
    // Only the row directly after the first match can supply the second layer, so the two rows of
    // a formula must stay adjacent in the table.
    if (r + 1 < table.size() && Cell(table[r + 1], 0) == key && Cell(table[r + 1], 1) == "2") {
      twoLayers = 1;
      fill(table[r + 1], codes2, amounts2);
    }
    // Returned for the first row with the key even when its layer column is not "1". The first
    // layer's codes are then empty.
    return 1;
  }
  return 0;
}

std::string MaterialCountsText(const std::string (&codes)[15], const float (&amounts)[15]) {
  const Counts n = CountMaterials(codes, amounts);
  return platform::text::Format("[CL=%d,EM=%d,EP=%d,FF=%d,AX=%d]", n.cl, n.em, n.ep, n.ff, n.ax);
}

int CheckSingleLayerMaterialCounts(int kind, const std::string& id, const std::string (&codes)[15],
                                   const float (&amounts)[15]) {
  // Coat codes outside the single-layer grouped form have no limits here and pass as 1.
  if (!core::IsSingleLayerGroupedCode(kind)) return 1;
  const Counts n = CountMaterials(codes, amounts);
  const char* coat = kind == kCoatTwoCoat ? "2Coat" : "Solid";
  const std::string counts =
      platform::text::Format("%s[CL=%d,EM=%d,EP=%d,FF=%d,AX=%d]", id.c_str(), n.cl, n.em, n.ep, n.ff, n.ax);
  // The total limits come before the group limits because -1 outranks 0: RegistMZRData drops a
  // colour on -1 but changes the coat code on 0. CL=6, EM=3, EP=3, FF=3 makes 15 and passes this
  // test, and one more FF makes 16 and returns -1.
  if (n.ax > 10 || n.total() > 15) {
    Diagnostic(platform::text::Format("Primary Count Exceed Total 15 Limit(%s): %s", coat, counts.c_str()));
    return -1;
  }
  if (Exceeds(n, core::CoatLayoutOfCode(kind).layer[0])) {
    Diagnostic(platform::text::Format("Primary Count Exceed Limit(%s): %s", coat, counts.c_str()));
    return 0;
  }
  return 1;
}

int CheckTwoLayerMaterialCounts(int kind, const std::string& id, const std::string (&baseCodes)[15],
                                const float (&baseAmounts)[15], const std::string (&topCodes)[15],
                                const float (&topAmounts)[15]) {
  const bool grouped = core::IsThreeCoatCode(kind) || core::IsCandyCode(kind);
  if (!grouped && kind != kCoatMultiLayer) return 1;
  const Counts b = CountMaterials(baseCodes, baseAmounts), t = CountMaterials(topCodes, topAmounts);
  const std::string counts =
      platform::text::Format("%s BASE[CL=%d,EM=%d,EP=%d,FF=%d,AX=%d],TOP[CL=%d,EM=%d,EP=%d,FF=%d,AX=%d]", id.c_str(),
                             b.cl, b.em, b.ep, b.ff, b.ax, t.cl, t.em, t.ep, t.ff, t.ax);
  // The fifteen places are shared by both layers, while additives are limited to five in each. A
  // base of 8 and a top of 7 colorants pass, 8 and 8 do not.
  if (b.ax > 5 || b.total() + t.total() > 15 || t.ax > 5) {
    if (kind == kCoatMultiLayer)
      Diagnostic("Primary Count Exceed Limit(DbCmp): " + counts);
    else
      Diagnostic(platform::text::Format("Primary Count Exceed Total 15 or AX5 Limit(%s): %s",
                                        kind == kCoatThreeCoat ? "3Coat" : "Candy", counts.c_str()));
    return -1;
  }
  const core::CoatLayout& layout = core::CoatLayoutOfCode(kind);
  // Only the grouped forms have places per category, so a multi-layer code ends with 1 or -1 and
  // never with 0. The base is held against layer 0 and the top against layer 1 of the layout.
  if (grouped && (Exceeds(b, layout.layer[0]) || Exceeds(t, layout.layer[1]))) {
    Diagnostic(platform::text::Format("Primary Count Exceed Limit(%s): %s", kind == kCoatThreeCoat ? "3Coat" : "Candy",
                                      counts.c_str()));
    return 0;
  }
  return 1;
}

int HasEffectColorant(const std::string (&codes)[15], const float (&amounts)[15]) {
  for (int i = 0; i < 15; ++i) {
    // A position with a code but no amount does not make the layer an effect layer.
    if (amounts[i] == 0.0f || codes[i].empty()) continue;
    for (int category : {core::kMetallic, core::kPearl})
      for (int id = 0; id < core::kColorantSlots; ++id)
        if (BeginsWith(core::ColorantName[category][id], codes[i])) return 1;
  }
  return 0;
}

int IsKnownColorantCode(const std::string& code) {
  // Searches every category, while HasEffectColorant looks only at metallic and pearl. The caller
  // should rule out an empty code, which would match any name.
  for (int category = 0; category < core::kColorantCategories; ++category)
    for (int id = 0; id < core::kColorantSlots; ++id)
      if (BeginsWith(core::ColorantName[category][id], code)) return 1;
  return 0;
}

}  // namespace database

// Checks the include graph of the source tree against the tiers of the design: a folder
// never includes a folder of a higher tier, and no two folders include each other through
// any chain of their code (tests are held to the tiers only), no file of gui/ holds a
// service slot (inside gui a dialog calls another directly), and Qt stays inside platform/:
// no file outside it includes a Qt header, directly or through a platform header, and no code
// compares an edition code, a coat type, an instrument model or a language code with a bare
// number outside the tables that say what those numbers mean (a `case N:` of a switch on one
// counts as a comparison, and so does a constant whose name holds Model, valued as a model or a
// scale code, outside instruments/, and a language code hidden behind a call,
// `TouchLanguage(code) == 5`), beyond what the allow-list (tools/layer_check/bare_numbers.txt)
// still grants a file. A language is compared by its name (`== core::kLanguageJapanese`,
// `case kLanguageVietnamese:`) only in the language table and the text type
// (core/data/tables/local_text.h), beyond the font and layout choices of
// tools/layer_check/language_choices.txt and the files language_pending.txt has yet to convert. The busy gate is
// asked by the message-map dispatch of platform/ui alone: a call of RefusesGatedCommands()
// elsewhere is an offence beyond what tools/layer_check/gate_calls.txt grants. Inside gui, the areas
// (gui/<area>/) form no cycle once their doors (gui/<area>/open.h, the entry points another
// area opens a dialog by) are set aside: a dialog may open one that opens it again, but the
// pieces an area builds on must not lean back on it; and a gui file's namespace names its area
// (gui::<area>, plain gui in gui/common alone). Prints every offence and exits 1 when
// there is one.
//
//   layer_check SOURCE_DIR

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/process/program_info.h"

namespace fs = std::filesystem;

namespace {

// The folder an include path or a source file belongs to: platform as one, two levels for
// core, engine and database, gui as one library, else the top-level folder. Tests belong
// to the folder they test.
std::string FolderOf(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t slash = path.find('/', at);
    parts.push_back(path.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  const std::string& top = parts[0];
  if (top == "core" || top == "engine" || top == "database") {
    if (parts.size() > 2 && parts[1] != "tests") return top + "/" + parts[1];
    return top;
  }
  return top;
}

// The gui area of a file or include path (gui/<area>/...), empty outside gui or for a file
// directly in gui/.
std::string GuiAreaOf(const std::string& path) {
  if (!path.starts_with("gui/")) return {};
  const std::size_t slash = path.find('/', 4);
  return slash == std::string::npos ? std::string() : path.substr(4, slash - 4);
}

// Whether an include path is an area's door.
bool IsDoor(const std::string& include) {
  return include.ends_with("/open.h") && include.find('/', 4) == include.size() - 7;
}

// Tiers, low to high. Folders of one tier may include each other as long as no cycle forms.
int TierOf(const std::string& folder) {
  static const std::map<std::string, int> tiers = {
      {"platform", 0}, {"core/data", 1},   {"core/numeric", 2}, {"core/colour", 3}, {"database/store", 4},
      {"engine", 4},   {"instruments", 4}, {"appearance", 4},   {"sensorlib", 4},   {"database", 5},
      {"calc", 6},     {"gui", 7},         {"app", 8},          {"updater", 8},     {"tools", 9},
      {"bench", 9},    {"fuzz", 9},
  };
  if (const auto it = tiers.find(folder); it != tiers.end()) return it->second;
  const std::string top = folder.substr(0, folder.find('/'));
  if (top == "engine") return 4;
  if (top == "database") return 5;  // search, maintenance and the rest of the database
  if (const auto it = tiers.find(top); it != tiers.end()) return it->second;
  return -1;
}

// Folders held to a narrower set than their tier allows: the device layer speaks to the
// instruments with the data model and the platform alone, never through a neighbour of its tier,
// and the database store stands on the core alone, so that the engine can use it directly.
bool MayInclude(const std::string& from, const std::string& to) {
  if (from == "instruments" || from == "database/store")
    return to == "platform" || to.starts_with("core/") || to == "core";
  return true;
}

// Whether a line includes a Qt header (<QImage>, <QtCore/QString>).
bool IncludesQtHeader(const std::string& line) {
  static const std::regex qt_line(R"re(^\s*#\s*include\s*<Q[A-Za-z_]*[>/])re");
  return std::regex_search(line, qt_line);
}

// Whether a platform file brings a Qt header in, itself or through the platform headers it
// includes. Memoised; a file on the current chain counts as not bringing one (no cycle loops).
bool BringsQt(const fs::path& root, const std::string& file, std::map<std::string, int>& known) {
  if (const auto it = known.find(file); it != known.end()) return it->second == 1;
  known[file] = 0;
  static const std::regex include_line(R"re(^\s*#\s*include\s+"(platform/[^"]+)")re");
  std::ifstream in(root / file);
  std::string line;
  bool qt = false;
  while (!qt && std::getline(in, line)) {
    std::smatch m;
    qt = IncludesQtHeader(line) ||
         (std::regex_search(line, m, include_line) && fs::exists(root / m[1].str()) && BringsQt(root, m[1], known));
  }
  known[file] = qt ? 1 : 0;
  return qt;
}

// The four axes of variation, and how a comparison of each with a number is spelled: one of
// `names` (after a word boundary where `whole_word`), a comparison operator, a number.
struct Axis {
  const char* kind;
  const char* noun;
  const char* table;
  std::vector<std::string> names;
  bool whole_word;
  bool ordering;     // <, <=, >, >= count as well as == and !=
  const char* hint;  // a part of every name, so that most lines are passed over at once
};

const std::vector<Axis>& Axes() {
  static const std::vector<Axis> axes = {
      {"edition",
       "an edition code",
       "core/data/tables/edition_profile.h",
       {"edition", "edition_code", "EditionCode"},
       true,
       true,
       "dition"},
      {"coat", "a coat type", "core/data/tables/coat_layout.h", {"CoatType", "coat_type"}, false, true, "oat"},
      {"model",
       "an instrument model",
       "instruments/model_traits.h",
       {"InstrumentModel", "Model", "model"},
       false,
       false,
       "odel"},
      {"language",
       "a language code",
       "core/data/tables/language_table.h",
       {"CurrentLanguage", "LanguageCode", "language"},
       true,
       true,
       "anguage"},
  };
  return axes;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// The end of a comparison with a number that starts with a name at `at`, or 0 when none does.
std::size_t ComparisonEnd(const std::string& line, std::size_t at, const Axis& axis) {
  if (axis.whole_word && at > 0 && IsWordChar(line[at - 1])) return 0;
  for (const std::string& name : axis.names) {
    if (line.compare(at, name.size(), name) != 0) continue;
    std::size_t i = at + name.size();
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i + 1 < line.size() && (line[i] == '=' || line[i] == '!') && line[i + 1] == '=') {
      i += 2;
    } else if (axis.ordering && i < line.size() && (line[i] == '<' || line[i] == '>')) {
      i += i + 1 < line.size() && line[i + 1] == '=' ? 2 : 1;
    } else {
      continue;
    }
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i]))) continue;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    return i;
  }
  return 0;
}

// How many comparisons of the axis with a number the line holds.
int CountComparisons(const std::string& line, const Axis& axis) {
  int count = 0;
  if (line.find(axis.hint) == std::string::npos) return 0;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t end = ComparisonEnd(line, at, axis);
    if (end == 0) {
      ++at;
    } else {
      ++count;
      at = end;
    }
  }
  return count;
}

// Whether a switch's expression names the axis: one of its names, after a word boundary where
// the axis asks for one, and never followed by more of a word.
bool NamesAxis(const std::string& expression, const Axis& axis) {
  if (expression.find(axis.hint) == std::string::npos) return false;
  for (const std::string& name : axis.names)
    for (std::size_t at = expression.find(name); at != std::string::npos; at = expression.find(name, at + 1)) {
      const std::size_t end = at + name.size();
      if (axis.whole_word && at > 0 && IsWordChar(expression[at - 1])) continue;
      if (end < expression.size() && IsWordChar(expression[end])) continue;
      return true;
    }
  return false;
}

// The code of a line: string and character literals emptied and a line comment cut, so that
// the braces and names inside them are not taken for code.
std::string CodeOf(const std::string& line) {
  std::string code;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
    code += c;
    if (c != '"' && c != '\'') continue;
    // A digit separator (1'000) opens no literal.
    if (c == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(line[i - 1]))) continue;
    for (++i; i < line.size() && line[i] != c; ++i)
      if (line[i] == '\\') ++i;
    code += c;
  }
  return code;
}

// The switches open at a point of a file, innermost last: the brace depth their statement
// stands at and the axis their expression names (none when it names none).
struct OpenSwitch {
  int depth;
  const Axis* axis;
};

// Follows the switches and braces of a file line by line; gives the axis and the number of the
// `case N:` labels of the line that belong to a switch on an axis.
class SwitchTracker {
 public:
  std::pair<const Axis*, int> Line(const std::string& code) {
    static const std::regex opening(R"re(\bswitch\s*\((.*)$)re");
    static const std::regex label(R"re(\bcase\s+-?[0-9]+\s*:)re");
    std::smatch m;
    if (code.find("switch") != std::string::npos && std::regex_search(code, m, opening)) {
      const Axis* named = nullptr;
      for (const Axis& axis : Axes())
        if (!named && NamesAxis(m[1].str(), axis)) named = &axis;
      open_.push_back({depth_, named});
    }
    int labels = 0;
    if (!open_.empty() && open_.back().axis && code.find("case") != std::string::npos)
      labels = static_cast<int>(
          std::distance(std::sregex_iterator(code.begin(), code.end(), label), std::sregex_iterator()));
    const Axis* axis = open_.empty() ? nullptr : open_.back().axis;
    for (const char c : code) {
      if (c == '{') ++depth_;
      if (c != '}') continue;
      --depth_;
      if (!open_.empty() && depth_ <= open_.back().depth) open_.pop_back();
    }
    return {axis, labels};
  }

 private:
  int depth_ = 0;
  std::vector<OpenSwitch> open_;
};

// How many constants outside instruments/ name an instrument model or a scale by its code
// (`constexpr int kCm36dgModel = 45`, `kModelGuide = 43`, `kNoScaleModel = 199`): the models
// are known by their traits, the scales by their named codes. The name holds the word Model
// anywhere ("Models" counts models and is none); only values in the models' range (up to two
// digits) or the scales' codes (100 to 199) count, control ids are far above.
int CountModelConstants(const std::string& code) {
  static const std::regex constant(R"re(\bk[A-Za-z0-9_]*Model(?![a-z])[A-Za-z0-9_]*\s*=\s*([0-9]+)\b)re");
  if (code.find("constexpr") == std::string::npos || code.find("Model") == std::string::npos) return 0;
  int count = 0;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), constant); it != std::sregex_iterator(); ++it) {
    const std::string value = (*it)[1];
    if (value.size() <= 2 || (value.size() == 3 && value[0] == '1')) ++count;
  }
  return count;
}

// How many bare language codes the code of a line hides behind a call: a call that names the
// language (`TouchLanguage(code) == 5`) or takes it (`Live(core::CurrentLanguage) == 5`,
// `std::atomic_ref<std::int32_t>(core::CurrentLanguage).load(...) != 12`), compared with a number.
int CountLanguageCallCodes(const std::string& code) {
  static const std::regex call(
      R"re((\b[A-Za-z_0-9]*Language\s*\([^()]*\)|\([^()]*\bCurrentLanguage\b[^()]*\))(\s*\.\s*[A-Za-z_]+\s*\([^()]*\))*\s*[!=]=\s*-?[0-9])re");
  if (code.find("anguage") == std::string::npos) return 0;
  return static_cast<int>(std::distance(std::sregex_iterator(code.begin(), code.end(), call), std::sregex_iterator()));
}

// How many comparisons of a language code with a named code the code of a line holds
// (`== core::kLanguageJapanese`, `kLanguageEnglish != code`, `case kLanguageVietnamese:`): a
// text by language is a row of core::LocalText, not a choice made where it is shown.
int CountNamedLanguageComparisons(const std::string& code) {
  static const std::string code_name =
      "kLanguage(English|Italian|French|German|Spanish|Japanese|Korean|Russian|Turkish|Chinese|Albanian|Vietnamese)\\b";
  static const std::regex named("[!=]=\\s*(core::)?" + code_name + "|\\b" + code_name +
                                "\\s*[!=]=|\\bcase\\s+(core::)?" + code_name + "\\s*:");
  if (code.find("kLanguage") == std::string::npos) return 0;
  return static_cast<int>(std::distance(std::sregex_iterator(code.begin(), code.end(), named), std::sregex_iterator()));
}

// The files where a language is compared by name: the language table and the text type.
bool IsLanguageFile(const std::string& file) {
  return file == "core/data/tables/language_table.h" || file.starts_with("core/data/tables/local_text.");
}

// Whether the code of a line calls RefusesGatedCommands() (its declarations and overrides are
// followed by `const`).
bool CallsGate(const std::string& code) {
  static const std::regex call(R"re(\bRefusesGatedCommands\s*\(\s*\)(?!\s*const\b))re");
  return code.find("RefusesGatedCommands") != std::string::npos && std::regex_search(code, call);
}

// The files that are the tables themselves: there the numbers are the rows.
bool IsTableFile(const std::string& file) {
  return file.starts_with("core/data/tables/") || file == "instruments/model_traits.cpp" ||
         file == "instruments/instrument_models.cpp";
}

// What an allow-list of tools/layer_check grants: per kind and file, how many offences of the
// kind may stay. Each line is "KIND PATH COUNT REASON" with one of `kinds` (a pattern of
// alternatives); '#' starts a comment line. A line without a reason is an offence.
std::map<std::pair<std::string, std::string>, int> ReadAllowList(const fs::path& root, const std::string& name,
                                                                 const std::string& kinds, int& failures) {
  std::map<std::pair<std::string, std::string>, int> granted;
  std::ifstream in(root / "tools/layer_check" / name);
  std::string line;
  int number = 0;
  const std::regex entry(R"re(^\s*()re" + kinds + R"re()\s+(\S+)\s+([0-9]+)\s+(\S.*)$)re");
  while (std::getline(in, line)) {
    ++number;
    if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
    std::smatch m;
    if (!std::regex_match(line, m, entry)) {
      std::printf("tools/layer_check/%s:%d: not \"KIND PATH COUNT REASON\"\n", name.c_str(), number);
      ++failures;
      continue;
    }
    granted[{m[1], m[2]}] += std::stoi(m[3]);
  }
  return granted;
}

// A mutable global declared in a gui header (a namespace-scope `extern` or `inline` variable
// that is not const): the globals live in core/data, the per-area ones in core/data/state. Those
// whose type lies above core/data stay where they are. Prints each one; gives their number.
int ReportGuiGlobals(const fs::path& path, const std::string& file) {
  static const std::set<std::pair<std::string, std::string>> staying = {
      {"gui/appearance/angle_display_dialog.h", "AngleDisplayCells"},  // an appearance type
      {"gui/appearance/bidirectional_dialog.h", "BidirectionalCells"},
      {"gui/colourtools/illuminant_dialog.h", "IlluminantState"},  // sized by core/colour
  };
  static const std::regex opening(R"re(^\s*(extern|inline)\s)re");
  // Constants, class members, templates and linkage blocks are no globals of this kind.
  static const std::regex other(
      R"re(\b(const|constexpr|consteval|constinit|static|template|namespace)\b|^\s*extern\s+"C")re");
  static const std::regex last_name(R"re(([A-Za-z_][A-Za-z_0-9]*)(\s*\[[^\]]*\])*\s*$)re");
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  int found = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("extern") == std::string::npos && lines[i].find("inline") == std::string::npos) continue;
    if (!std::regex_search(lines[i], opening)) continue;
    // A declaration may go on over a few lines; it ends at its initialiser, body or semicolon.
    std::string declaration = lines[i];
    for (std::size_t j = i + 1; j < lines.size() && j < i + 4 && declaration.find_first_of(";{=(") == std::string::npos;
         ++j)
      declaration += " " + lines[j];
    const std::string head = declaration.substr(0, declaration.find_first_of(";{="));
    std::smatch m;
    if (head.find('(') != std::string::npos || std::regex_search(head, other) || !std::regex_search(head, m, last_name))
      continue;
    if (staying.contains({file, m[1].str()})) continue;
    std::printf("%s declares the mutable global %s: it belongs in core/data/state\n", file.c_str(), m[1].str().c_str());
    ++found;
  }
  return found;
}

// The gui namespaces a file opens that do not name its area, printed; gives their number. A
// `namespace gui::X` names an area of gui/ (another area's only to declare one of its names
// ahead) or, in tests, the shared gui::testing; plain `namespace gui` belongs to gui/common,
// the library's own base; and a file outside it that opens a gui namespace opens its area's.
int ReportGuiNamespaces(const std::string& file, const std::vector<std::string>& opened,
                        const std::set<std::string>& areas) {
  const std::string area = GuiAreaOf(file);
  const bool common = area == "common", is_test = file.find("/tests/") != std::string::npos;
  int found = 0;
  bool own = common;
  for (const std::string& name : opened) {
    const std::string first = name.substr(0, name.find("::"));
    own = own || first == area || (is_test && first == "testing");
    if (first.empty() ? common : areas.contains(first) || (is_test && first == "testing")) continue;
    std::printf("%s opens namespace gui%s%s: a gui file's namespace names its area (gui::%s)\n", file.c_str(),
                first.empty() ? "" : "::", name.c_str(), area.c_str());
    ++found;
  }
  if (!own && found == 0 && !opened.empty()) {
    std::printf("%s opens no namespace of its area: a gui file's namespace names its area (gui::%s)\n", file.c_str(),
                area.c_str());
    ++found;
  }
  return found;
}

struct Edge {
  std::string file;
  std::string include;
};

using Graph = std::map<std::string, std::map<std::string, std::vector<Edge>>>;

// Calls `report` once for every cycle a depth-first search over `graph` closes, with the nodes
// of the cycle in order (the first again at the end).
void ForEachCycle(const Graph& graph, const std::function<void(const std::vector<std::string>&)>& report) {
  std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& node) {
    state[node] = 1;
    path.push_back(node);
    if (const auto it = graph.find(node); it != graph.end()) {
      for (const auto& [next, edges] : it->second) {
        if (state[next] == 1) {
          std::vector<std::string> cycle(std::find(path.begin(), path.end(), next), path.end());
          cycle.push_back(next);
          report(cycle);
        } else if (state[next] == 0) {
          visit(next);
        }
      }
    }
    path.pop_back();
    state[node] = 2;
  };
  for (const auto& [node, unused] : graph)
    if (state[node] == 0) visit(node);
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered =
          platform::process::AnswerHelpOrVersion(argc, argv, "layer_check", "usage: layer_check SOURCE_DIR\n")) {
    return *answered;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: layer_check SOURCE_DIR\n");
    return 2;
  }
  const fs::path root = argv[1];
  const std::regex include_line(R"re(^\s*#\s*include\s+"([^"]+)")re");
  Graph graph;
  Graph areas;  // gui area -> gui area through walls (every include of another area but its door)
  std::map<std::string, int> brings_qt;
  int failures = 0;
  const auto granted = ReadAllowList(root, "bare_numbers.txt", "edition|coat|model|language", failures);
  const auto gate_grants = ReadAllowList(root, "gate_calls.txt", "gate", failures);
  std::set<std::string> gui_areas;
  if (fs::is_directory(root / "gui"))
    for (const auto& entry : fs::directory_iterator(root / "gui"))
      if (entry.is_directory() && entry.path().filename() != "tests")
        gui_areas.insert(entry.path().filename().string());
  const std::regex gui_namespace(R"re(^\s*namespace\s+gui((::[A-Za-z_0-9]+)*)\s*\{)re");
  // Named language comparisons: the font and layout choices that stay, and the files not yet
  // moved to rows of the text type (that list only shrinks).
  const auto choice_grants = ReadAllowList(root, "language_choices.txt", "font|layout", failures);
  const auto pending_grants = ReadAllowList(root, "language_pending.txt", "pending", failures);
  std::map<std::string, int> language_grants;
  for (const auto& [key, count] : choice_grants) language_grants[key.second] += count;
  for (const auto& [key, count] : pending_grants) language_grants[key.second] += count;
  std::map<std::pair<std::string, std::string>, int> found, gate_calls;
  std::map<std::string, int> named_languages;
  int files = 0;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name == "build" || name.starts_with("."))) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file = fs::relative(it->path(), root).generic_string();
    const std::string from = FolderOf(file);
    ++files;
    std::ifstream in(it->path());
    std::string line;
    const bool in_gui = file.starts_with("gui/");
    const bool in_platform = from == "platform";
    const bool counts_numbers = file.find("/tests/") == std::string::npos && !IsTableFile(file);
    if (in_gui && ext == ".h" && file.find("/tests/") == std::string::npos)
      failures += ReportGuiGlobals(it->path(), file);
    const bool in_platform_ui = file.starts_with("platform/ui/");
    const bool names_models = counts_numbers && !file.starts_with("instruments/");
    SwitchTracker switches;
    std::vector<std::string> gui_namespaces;  // each opened, without its leading gui::
    while (std::getline(in, line)) {
      const std::string code = CodeOf(line);
      if (std::smatch m;
          in_gui && code.find("namespace gui") != std::string::npos && std::regex_search(code, m, gui_namespace))
        gui_namespaces.push_back(m[1].length() > 2 ? m[1].str().substr(2) : std::string());
      const auto [switch_axis, labels] = switches.Line(code);
      if (counts_numbers) {
        for (const Axis& axis : Axes())
          if (const int n = CountComparisons(line, axis); n > 0) found[{axis.kind, file}] += n;
        if (labels > 0) found[{switch_axis->kind, file}] += labels;
        if (const int n = CountLanguageCallCodes(code); n > 0) found[{"language", file}] += n;
      }
      if (file.find("/tests/") == std::string::npos && !IsLanguageFile(file))
        if (const int n = CountNamedLanguageComparisons(code); n > 0) named_languages[file] += n;
      if (names_models)
        if (const int n = CountModelConstants(code); n > 0) found[{"model", file}] += n;
      if (!in_platform_ui && file.find("/tests/") == std::string::npos && CallsGate(code)) ++gate_calls[{"gate", file}];
      if (in_gui && line.find("ServiceSlot<") != std::string::npos) {
        std::printf("%s holds a service slot: inside gui a dialog calls another directly\n", file.c_str());
        ++failures;
      }
      // Only a preprocessor line can include; the patterns are slow, so the rest skip them.
      if (line.find('#') == std::string::npos) continue;
      if (!in_platform && IncludesQtHeader(line)) {
        std::printf("%s includes a Qt header: Qt is used only inside platform\n", file.c_str());
        ++failures;
      }
      std::smatch m;
      if (!std::regex_search(line, m, include_line)) continue;
      const std::string include = m[1];
      if (!fs::exists(root / include)) continue;  // generated or beside the file
      const std::string to = FolderOf(include);
      if (!in_platform && to == "platform" && BringsQt(root, include, brings_qt)) {
        std::printf("%s includes %s, which brings Qt in: Qt is used only inside platform\n", file.c_str(),
                    include.c_str());
        ++failures;
      }
      const bool is_test = file.find("/tests/") != std::string::npos;
      if (const std::string area = GuiAreaOf(file), other = GuiAreaOf(include);
          !is_test && !area.empty() && !other.empty() && area != other && !IsDoor(include)) {
        areas[area][other].push_back({file, include});
      }
      if (to == from) continue;
      if (TierOf(from) < 0 || TierOf(to) < 0) {
        std::printf("%s: folder of unknown tier (%s -> %s)\n", file.c_str(), from.c_str(), to.c_str());
        ++failures;
        continue;
      }
      if (TierOf(to) > TierOf(from)) {
        std::printf("%s includes %s: %s is above %s\n", file.c_str(), include.c_str(), to.c_str(), from.c_str());
        ++failures;
      }
      if (!MayInclude(from, to)) {
        std::printf("%s includes %s: %s may use only core and platform\n", file.c_str(), include.c_str(), from.c_str());
        ++failures;
      }
      // Tests may lean on a sibling folder's helpers; only the code's own folders must form no cycle.
      if (!is_test) graph[from][to].push_back({file, include});
    }
    if (in_gui) failures += ReportGuiNamespaces(file, gui_namespaces, gui_areas);
  }
  // Bare comparisons beyond the allow-list, and grants the code no longer uses (the list only
  // shrinks: a grant above what is left must be lowered with the change that removed them).
  for (const auto& entry : found) {
    // A plain reference: clang does not let the lambda below capture a structured binding.
    const auto& key = entry.first;
    const int count = entry.second;
    const auto it = granted.find(key);
    const int allowed = it == granted.end() ? 0 : it->second;
    if (count > allowed) {
      const auto axis = std::find_if(Axes().begin(), Axes().end(), [&](const Axis& a) { return key.first == a.kind; });
      std::printf("%s compares %s with a number (%d, allowed %d): ask %s\n", key.second.c_str(), axis->noun, count,
                  allowed, axis->table);
      ++failures;
    }
  }
  for (const auto& [key, allowed] : granted) {
    const auto it = found.find(key);
    const int count = it == found.end() ? 0 : it->second;
    if (count < allowed) {
      std::printf("tools/layer_check/bare_numbers.txt grants %s %d %s comparisons, it has %d: lower the grant\n",
                  key.second.c_str(), allowed, key.first.c_str(), count);
      ++failures;
    }
  }
  // Named language comparisons beyond the grants, and grants above what is left.
  for (const auto& [file, count] : named_languages) {
    const auto it = language_grants.find(file);
    const int allowed = it == language_grants.end() ? 0 : it->second;
    if (count > allowed) {
      std::printf(
          "%s compares a language code by name (%d, allowed %d): a text by language is a row of core::LocalText "
          "(core/data/tables/local_text.h), a choice of the language table\n",
          file.c_str(), count, allowed);
      ++failures;
    }
  }
  for (const auto& [file, allowed] : language_grants) {
    const auto it = named_languages.find(file);
    const int count = it == named_languages.end() ? 0 : it->second;
    if (count < allowed) {
      std::printf(
          "tools/layer_check/language_choices.txt and language_pending.txt grant %s %d named language comparisons, "
          "it has %d: lower the grant\n",
          file.c_str(), allowed, count);
      ++failures;
    }
  }
  // Calls of the busy gate outside the dispatch, beyond their grants, and grants left unused.
  for (const auto& [key, count] : gate_calls) {
    const auto it = gate_grants.find(key);
    const int allowed = it == gate_grants.end() ? 0 : it->second;
    if (count > allowed) {
      std::printf(
          "%s calls RefusesGatedCommands() (%d, allowed %d): the busy gate is a flag of the command's message-map "
          "entry, which the dispatch of platform/ui checks\n",
          key.second.c_str(), count, allowed);
      ++failures;
    }
  }
  for (const auto& [key, allowed] : gate_grants) {
    const auto it = gate_calls.find(key);
    const int count = it == gate_calls.end() ? 0 : it->second;
    if (count < allowed) {
      std::printf("tools/layer_check/gate_calls.txt grants %s %d calls, it has %d: lower the grant\n",
                  key.second.c_str(), allowed, count);
      ++failures;
    }
  }
  // Cycles between folders, and between gui areas through their walls.
  ForEachCycle(graph, [&](const std::vector<std::string>& cycle) {
    std::string text;
    for (const std::string& folder : cycle) text += (text.empty() ? "" : " -> ") + folder;
    const Edge& edge = graph.at(cycle[cycle.size() - 2]).at(cycle.back())[0];
    std::printf("include cycle: %s (e.g. %s includes %s)\n", text.c_str(), edge.file.c_str(), edge.include.c_str());
    ++failures;
  });
  ForEachCycle(areas, [&](const std::vector<std::string>& cycle) {
    std::string text, edges;
    for (std::size_t i = 0; i < cycle.size(); ++i) {
      text += (i == 0 ? "" : " -> ") + cycle[i];
      if (i == 0) continue;
      const Edge& edge = areas.at(cycle[i - 1]).at(cycle[i])[0];
      edges += (i == 1 ? "" : ", ") + edge.file + " includes " + edge.include;
    }
    std::printf("gui areas form a cycle through walls: %s (%s)\n", text.c_str(), edges.c_str());
    ++failures;
  });
  std::printf("%d files, %zu folders, %zu gui areas, %d offences\n", files, graph.size(), areas.size(), failures);
  return failures == 0 ? 0 : 1;
}

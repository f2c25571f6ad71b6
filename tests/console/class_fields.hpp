#pragma once
// What the compiler says a class's public fields are: clang's AST of the class's header, as JSON.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace class_fields {

namespace fs = std::filesystem;
using nlohmann::json;

inline std::string last_part(const std::string& name) {
  auto at = name.rfind("::");
  return at == std::string::npos ? name : name.substr(at + 2);
}

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// For each position in `at` (ascending), the innermost class or struct of `text` it lies in, by
// matching braces.
inline std::vector<std::string> classes_at(const std::string& text, const std::vector<size_t>& at) {
  static const std::regex opens(R"(((?:enum\s+)?)(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?::[^{;()]*)?\{)");
  std::map<size_t, std::string> named;  // position of a '{' -> the class it opens
  for (std::sregex_iterator it(text.begin(), text.end(), opens), end; it != end; ++it)
    if ((*it)[1].length() == 0) named[static_cast<size_t>(it->position() + it->length() - 1)] = (*it)[2];
  std::vector<std::string> open, out;
  size_t i = 0;
  for (size_t pos : at) {
    for (; i < pos; ++i) {
      if (text[i] == '{') open.push_back(named.count(i) ? named[i] : "");
      else if (text[i] == '}' && !open.empty()) open.pop_back();
    }
    std::string name;
    for (auto it = open.rbegin(); it != open.rend() && name.empty(); ++it) name = *it;
    out.push_back(name);
  }
  return out;
}

// Classes of the source tree that need a field list, by their own name, with their header:
// behaviours (directly or through another class), classes that declare reflect(), and records
// with a visit().
inline std::map<std::string, fs::path> classes_in_sources() {
  static const std::regex derives(R"((?:class|struct)\s+(\w+)(?:\s+final)?\s*:\s*public\s+(?:platform::)?(\w+))");
  std::map<std::string, std::string> base_of;
  std::map<std::string, fs::path> header_of, found;
  for (auto& e : fs::recursive_directory_iterator(fs::path(RINGFALL_SOURCE_DIR) / "src")) {
    if (e.path().extension() != ".hpp") continue;
    const std::string text = read_file(e.path());
    for (std::sregex_iterator it(text.begin(), text.end(), derives), end; it != end; ++it) {
      base_of[(*it)[1]] = (*it)[2];
      header_of[(*it)[1]] = e.path();
    }
    std::vector<size_t> markers;
    for (const char* marker : {"void reflect(platform::reflector& r) override", "void reflect(reflector& r) override",
                               "static void visit(Self& s"})
      for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
        markers.push_back(at);
    std::sort(markers.begin(), markers.end());
    for (const std::string& name : classes_at(text, markers))
      if (!name.empty()) found[name] = e.path();
  }
  for (auto& [name, base] : base_of) {
    for (std::string b = base; !b.empty(); b = base_of.count(b) ? base_of[b] : "")
      if (b == "behaviour" && name != "behaviour") found[name] = header_of[name];
  }
  return found;
}

// The header under src/ that defines the class `name` (a base without fields of its own, such as an
// interface, is in no list of classes_in_sources); empty when there is none.
inline fs::path header_defining(const std::string& name) {
  const std::regex defines("(?:class|struct)\\s+" + name + "(?:\\s+final)?\\s*(?::[^{;()]*)?\\{");
  for (auto& e : fs::recursive_directory_iterator(fs::path(RINGFALL_SOURCE_DIR) / "src"))
    if (e.path().extension() == ".hpp" && std::regex_search(read_file(e.path()), defines)) return e.path();
  return {};
}

// What comes before the last "::" of a name ("game_library" of "game_library::zengyi").
inline std::string scope_of(const std::string& name) {
  auto at = name.rfind("::");
  return at == std::string::npos ? "" : name.substr(0, at);
}

// The JSON of clang's AST for the declarations of `headers` whose qualified names contain `filter`.
inline std::vector<json> clang_ast(const std::vector<fs::path>& headers, const std::string& filter) {
  std::string tag = filter;
  for (char& c : tag)
    if (c == ':') c = '_';
  const fs::path dir = fs::temp_directory_path() / ("rf_fields_" + std::to_string(::getpid()) + "_" + tag);
  fs::create_directories(dir);
  const fs::path unit = dir / "unit.cpp", out = dir / "ast.json", err = dir / "err.txt";
  {
    std::ofstream u(unit);
    for (const auto& h : headers) u << "#include \"" << h.string() << "\"\n";
  }
  // The standard headers come from the build's precompiled header when there is one (the same language
  // and definitions as here); the classes' own headers are read afresh each run.
  const std::string pch = RINGFALL_FIELD_CHECK_PCH;
  const std::string cmd = std::string(RINGFALL_CLANGXX) + " -std=c++20 -fsyntax-only -I" + RINGFALL_SOURCE_DIR +
                          "/src -DRINGFALL_SAVE_KEY='\"RopkLawn\"' -DRINGFALL_ASSETS_DIR='\"assets\"'" +
                          (pch.empty() ? "" : " -include-pch " + pch) +
                          " -Xclang -ast-dump=json -Xclang -ast-dump-filter=" + filter + " " + unit.string() + " > " +
                          out.string() + " 2> " + err.string();
  EXPECT_NE(std::string(RINGFALL_CLANGXX), "")
      << "the field check reads the classes with clang++: apt-get install clang";
  const int status = std::system(cmd.c_str());
  std::vector<json> decls;
  std::ifstream in(out);
  EXPECT_EQ(status, 0) << cmd << "\n" << read_file(err);
  // One JSON value per declaration that matched, one after the other.
  while (in >> std::ws && in.peek() != EOF) {
    json j;
    in >> j;
    decls.push_back(std::move(j));
  }
  fs::remove_all(dir);
  return decls;
}

inline std::map<std::string, std::set<std::string>> public_members_of(const std::vector<std::string>& names);

// Whether `decls` hold the complete definition of the class `name`.
inline bool declares(const std::vector<json>& decls, const std::string& name) {
  for (const json& d : decls)
    if (d.value("kind", "") == "CXXRecordDecl" && d.value("name", "") == last_part(name) &&
        d.value("completeDefinition", false))
      return true;
  return false;
}

// The public data members of the class `name` (static ones too, but not constants), its public
// bases' included, as the compiler sees them in `decls`.
inline std::set<std::string> members_in(const std::vector<json>& decls, const std::string& name) {
  std::set<std::string> members;
  bool seen = false;
  for (const json& d : decls) {
    if (d.value("kind", "") != "CXXRecordDecl" || d.value("name", "") != last_part(name) ||
        !d.value("completeDefinition", false))
      continue;
    seen = true;
    std::string access = d.value("tagUsed", "") == "class" ? "private" : "public";
    for (const json& n : d.value("inner", json::array())) {
      const std::string kind = n.value("kind", "");
      if (kind == "AccessSpecDecl") access = n.value("access", "");
      else if (access != "public" || n.value("isImplicit", false)) continue;
      else if (kind == "FieldDecl") members.insert(n.value("name", ""));
      else if (kind == "VarDecl" && !n.value("constexpr", false)) members.insert(n.value("name", ""));
    }
    for (const json& b : d.value("bases", json::array())) {
      const std::string base = b["type"].value("qualType", "");
      if (b.value("access", "") != "public" || last_part(base) == "behaviour" || last_part(base) == "component")
        continue;
      // A base outside this run's filter is read in a run of its own.
      auto inherited = declares(decls, base) ? members_in(decls, base) : public_members_of({base})[base];
      members.insert(inherited.begin(), inherited.end());
    }
    break;
  }
  EXPECT_TRUE(seen || decls.empty()) << "clang found no class " << name;
  return members;
}

// The public data members of classes of the sources, found by their names; classes of one scope
// ("game_library::...") are read in one run of clang.
inline std::map<std::string, std::set<std::string>> public_members_of(const std::vector<std::string>& names) {
  static const auto sources = classes_in_sources();
  std::map<std::string, std::vector<std::string>> by_filter;
  std::map<std::string, std::vector<fs::path>> headers;
  for (const auto& name : names) {
    auto it = sources.find(last_part(name));
    const fs::path header = it != sources.end() ? it->second : header_defining(last_part(name));
    if (header.empty()) {
      ADD_FAILURE() << "no header of " << name << " under src/";
      continue;
    }
    const std::string filter = scope_of(name).empty() ? name : scope_of(name) + "::";
    by_filter[filter].push_back(name);
    headers[filter].push_back(header);
  }
  std::map<std::string, std::set<std::string>> out;
  for (const auto& [filter, group] : by_filter) {
    const auto decls = clang_ast(headers[filter], filter);
    for (const auto& name : group) out[name] = members_in(decls, name);
  }
  return out;
}

}  // namespace class_fields

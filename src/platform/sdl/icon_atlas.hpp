#pragma once
#include <SDL.h>

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::sdl {

// Where an icon lies in the atlas: its white silhouette and the dilated outline version.
struct icon_entry {
  SDL_FRect fill{};
  SDL_FRect outline{};
};

// The Game Icons atlas built at compile time (atlas.png + atlas.txt); without it the renderer
// draws shapes. Icons the atlas lacks are reported once each.
class icon_atlas {
 public:
  ~icon_atlas();
  // Loads from the first folder holding both files; one warning when there is none.
  bool load(SDL_Renderer* r, const std::vector<std::string>& dirs);
  void unload();
  bool loaded() const { return tex_ != nullptr; }
  SDL_Texture* texture() const { return tex_; }
  // The atlas pixels (ARGB8888), kept for drawing icons at their exact size.
  const SDL_Surface* pixels() const { return pixels_; }
  const std::string& folder() const { return folder_; }
  size_t icon_count() const { return icons_.size(); }
  const icon_entry* find(const std::string& name);

  // The folders searched: the given one alone, else the build folder's icons/, then icons/ next to
  // the executable, then the executable's folder.
  static std::vector<std::string> search_dirs(const std::string& override_dir);
  // The credit line of the icon set (credits.txt beside the atlas), empty when not built.
  static std::string credits(const std::string& override_dir = {});

 private:
  bool load_from(SDL_Renderer* r, const std::string& dir);
  bool read_index(const std::string& path, float scale);
  SDL_Texture* tex_ = nullptr;
  SDL_Surface* pixels_ = nullptr;
  std::string folder_;
  std::unordered_map<std::string, icon_entry> icons_;
  std::set<std::string> reported_;
};

}  // namespace platform::sdl

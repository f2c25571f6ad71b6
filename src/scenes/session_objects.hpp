#pragma once

namespace platform {
class engine;
}

// The objects every scene carries: "data_transform" (the session object and the localization
// manager, with the music player, the top-most notice panel and the error display under it).
// The first copy lives on across scene loads; the copies of later scenes discard themselves.
void build_session_objects(platform::engine& e);

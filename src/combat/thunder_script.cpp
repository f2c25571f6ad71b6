/*
 * Keeps an evenly spaced straight line of points between two ends and, each frame, writes a
 * distorted copy of it to the line renderer. Moving the link rebuilds the straight points; the
 * frame update adds arc, wave and wiggle offsets on the enabled axes. The phase counter fps both
 * times the changes of the wave and scales the arc.
 */
#include "combat/thunder_script.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/line_renderer.hpp"
#include "platform/reflector.hpp"

using namespace platform;

void thunder_script::find_line() {
  if (!lineRenderer) lineRenderer = owner().get_component_in_children<line_renderer>(true);
}

void thunder_script::LerpPos() {
  posList.clear();
  // At least 2 points, so n - 1 is never zero; 8 interior points give 10, spaced a ninth of the
  // span apart.
  const int32_t n = std::max(PosSize, 0) + 2;
  const vec3 span = endPos - startPos;
  for (int32_t i = 0; i < n; ++i)
    posList.push_back(startPos + span * (static_cast<float>(i) / static_cast<float>(n - 1)));
}

void thunder_script::change_position(vec3 s, vec3 e) {
  startPos = s;
  endPos = e;
  const float d = distance(s.xy(), e.xy());
  // A length of 6 gives 3 waves; both branches meet at 5 when the length is 10.
  _SineScaleX = d > 10 ? 5 : d / 2;
  LerpPos();
}

void thunder_script::start() {
  started_ = true;
  find_line();
  LerpPos();
}

void thunder_script::update() {
  find_line();
  if (!started_) start();
  if (!lineRenderer) return;
  const int32_t n = static_cast<int32_t>(posList.size());
  // At speed 10 and 0.02 s a frame, fps gains 0.2, so the wave jumps about every fifth frame.
  fps += world().time().delta_time * _Speed;
  if (fps >= 1) {
    sineRandom = static_cast<float>(look_.range_int(0, std::max(n * 10 - 1, 0))) / 10;
    fps = 0;
  }
  if (lineRenderer->position_count() != n) lineRenderer->set_position_count(n);
  const float arc_share = std::clamp(fps, 0.0f, 1.0f);
  const float A = _ArcingPowParam1;
  const float fn = static_cast<float>(n);
  for (int32_t i = 0; i < n; ++i) {
    vec3 shift{};
    auto push = [&](float x, float y, float z) {
      if (X) shift.x += x;
      if (Y) shift.y += y;
      if (Z) shift.z += z;
    };
    const float fi = static_cast<float>(i);
    if (useArcing) {
      // With A at 0.1, no centre offset and 10 points, k is -0.5 at i = 0 and 0 at i = 5.
      const float k = A * (_CenterOffset + fi - fn / 2);
      const float arc = (_Adjust + A * k * k) * arc_share;
      push(arc, arc, arc);
    }
    // Wave and wiggle skip the ends, so they cannot pull the link off its end positions.
    const bool interior = i > 0 && i < n - 1;
    if (useSine && interior) {
      const float s = _SineScaleY * std::sin(_SineScaleX * (sineRandom + fi) / fn * 2 * 3.14f);
      push(s, s, s);
    }
    if (useWiggle && interior) {
      const float wx = _RandomSize * static_cast<float>(look_.range_int(0, 9));
      const float wy = _RandomSize * static_cast<float>(look_.range_int(0, 9));
      const float wz = _RandomSize * static_cast<float>(look_.range_int(0, 9));
      push(wx, wy, wz);
    }
    // posList itself stays straight, so offsets do not build up over frames.
    lineRenderer->set_position(i, posList[static_cast<size_t>(i)] + shift);
  }
}

void thunder_script::reflect(reflector& r) {
  r.field("PosSize", PosSize, {0, 100});
  r.field("useArcing", useArcing);
  r.field("useSine", useSine);
  r.field("useWiggle", useWiggle);
  r.field("X", X);
  r.field("Y", Y);
  r.field("Z", Z);
  r.field("_ArcingPowParam1", _ArcingPowParam1);
  r.field("_SineScaleX", _SineScaleX);
  r.field("_SineScaleY", _SineScaleY);
  r.field("_CenterOffset", _CenterOffset);
  r.field("_Adjust", _Adjust);
  r.field("_RandomSize", _RandomSize);
  r.field("_Speed", _Speed);
  r.field("lineRenderer", lineRenderer);
  r.field("posList", posList);
  r.field("startPos", startPos);
  r.field("endPos", endPos);
  r.field("fps", fps);
  r.field("sineRandom", sineRandom);
}

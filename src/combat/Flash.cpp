/*
 * Redraws a jagged line on each fixed step: the two ends follow the object's position, and the
 * points between them get fresh random jitter. The line renderer is looked up at start and again
 * on later steps until one is found.
 */
#include "combat/Flash.hpp"

#include <algorithm>

#include "platform/game_object.hpp"
#include "platform/line_renderer.hpp"
#include "platform/reflector.hpp"

using namespace platform;

void Flash::start() {
  if (!lineRenderer) lineRenderer = owner().get_component_in_children<line_renderer>(true);
}

void Flash::fixed_update() {
  if (!lineRenderer) start();
  if (!lineRenderer) return;
  // A negative pointNumber counts as 0, which leaves just the two ends; 5 gives seven positions,
  // with the ends at 0 and 6.
  const int32_t inner = std::max(pointNumber, 0);
  lineRenderer->set_position_count(inner + 2);
  const vec3 here = owner().position();
  const vec3 span = endPos - startPos;
  lineRenderer->set_position(0, here + startPos);
  lineRenderer->set_position(inner + 1, here + endPos);
  for (int32_t i = 1; i <= inner; ++i) {
    const vec3 jitter{look_.range_float(-0.25f, 0), look_.range_float(-offset / 2, offset / 2), 0};
    lineRenderer->set_position(
        i, here + startPos + span * (static_cast<float>(i) / static_cast<float>(inner + 2)) + jitter);
  }
  timer = 0;
}

void Flash::reflect(reflector& r) {
  r.field("startPos", startPos);
  r.field("endPos", endPos);
  r.field("lineRenderer", lineRenderer);
  r.field("pointNumber", pointNumber, {0, 100});
  r.field("timer", timer);
  r.field("offset", offset);
}

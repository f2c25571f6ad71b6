#pragma once
#include "platform/behaviour.hpp"

// Shows its object's children only while the picture of its parent can be seen: the bars of a
// creature that hides (drawn fully transparent) hide with it.
class hidden_with_picture : public platform::behaviour {
 public:
  float seen_alpha = 0;  // the children show while the parent picture's alpha is above this

  const char* type_name() const override { return "hidden_with_picture"; }
  void update() override;
  void reflect(platform::reflector& r) override;
};

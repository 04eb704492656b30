// What the dialog tests share: keys and text typed into a form as the
// window system gives them, the controls of a dialog, and a queue of steps
// that answers modal loops one idle round at a time.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/vcl/application.h"
#include "platform/vcl/windowsystem.h"

namespace kyt::testing_dialogs {

inline void Key(TCustomForm* F, Word K, TShiftState Shift = {}) {
  InputKey(F, K, true, Shift);
  InputKey(F, K, false, Shift);
  Application->ProcessMessages();
}

inline void Type(TCustomForm* F, const TKytString& T) {
  for (char16_t c : T) InputChar(F, c);
  Application->ProcessMessages();
}

// The controls of class T inside W (depth first, in their order).
template <typename T>
std::vector<T*> All(TWinControl* W) {
  std::vector<T*> out;
  for (Integer i = 0; i < W->ControlCount(); ++i) {
    if (auto* t = dynamic_cast<T*>(W->Controls(i))) out.push_back(t);
    if (auto* w = dynamic_cast<TWinControl*>(W->Controls(i))) {
      std::vector<T*> inner = All<T>(w);
      out.insert(out.end(), inner.begin(), inner.end());
    }
  }
  return out;
}

// The texts a message box shows (its graphic controls' captions).
inline std::vector<TKytString> MessageTexts(TCustomForm* Box) {
  std::vector<TKytString> out;
  for (Integer i = 0; i < Box->ControlCount(); ++i)
    if (!dynamic_cast<TWinControl*>(Box->Controls(i)) && !Box->Controls(i)->Caption().empty())
      out.push_back(Box->Controls(i)->Caption());
  return out;
}

// Answers modal loops from a queue: each idle round of the innermost loop
// runs the next step; an empty queue lets the loop cancel.
class TModalSteps {
 public:
  using TStep = std::function<void(TCustomForm* Dialog)>;
  TModalSteps() {
    SetModalDriver([this](TCustomForm* f) {
      if (FSteps.empty()) return false;
      TStep s = std::move(FSteps.front());
      FSteps.pop_front();
      ++FRan;
      s(f);
      return true;
    });
  }
  ~TModalSteps() { SetModalDriver(nullptr); }
  TModalSteps(const TModalSteps&) = delete;
  TModalSteps& operator=(const TModalSteps&) = delete;
  void Then(TStep S) { FSteps.push_back(std::move(S)); }
  Integer Ran() const { return FRan; }
  bool Done() const { return FSteps.empty(); }

 private:
  std::deque<TStep> FSteps;
  Integer FRan = 0;
};

}  // namespace kyt::testing_dialogs

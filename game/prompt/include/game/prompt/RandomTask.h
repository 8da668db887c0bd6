// RandomTask: the game's one general prompt: a title, a description typed in over 1 s, and up
// to four buttons (accept, close, a 2x accept for the ad action, a custom one). Game code
// offers something behind a rewarded ad with it. The buttons appear only once the text is
// typed (the 2x accept at once); a button closes the prompt before its action runs.
// rotateScript spins its object at a constant rate.
#pragma once
#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tamsel {

class RandomTask : public eng::Component {
 public:
  using Action = std::function<void()>;
  static inline eng::Ref<RandomTask> instance;

  eng::Ref<eng::GameObject> randomTask_Panel;
  eng::Ref<eng::ui::Text> randomTask_Title;
  eng::Ref<eng::ui::Text> randomTask_Description;
  eng::Ref<eng::ui::Button> rt_done_Btn;
  eng::Ref<eng::ui::Button> rt_cross_Btn;
  eng::Ref<eng::ui::Button> rt_done_Btn_2x;
  eng::Ref<eng::ui::Button> rt_custom_Btn;
  eng::Ref<eng::ui::Text> rt_custom_Title;
  eng::Ref<eng::ui::Image> rt_CustomAd;
  eng::Ref<eng::ui::Image> adIcon;
  eng::Ref<eng::AudioSource> source;
  eng::AudioClipRef doneSound, crossSound;

  void Awake() override {
    if (!instance) instance = eng::Ref<RandomTask>(this);
  }
  void Start() override { Stop_RandomTask(); }

  // Form A: accept only.
  void Start_RandomTask(const std::string& _title, const std::string& _description, Action _actionComp, bool _isAd);
  // Form B: accept and a custom button.
  void Start_RandomTask_CB(const std::string& _title, const std::string& _description, Action _actionComp,
                           bool _isAd, const std::string& _titleBtn, bool _haveAd, Action _actionCustom);
  // Form C: accept and close.
  void Start_RandomTask(const std::string& _title, const std::string& _description, Action _actionComp,
                        Action _actionClose, bool _isAd);
  // Form D: accept, close and the 2x accept.
  void Start_RandomTask(const std::string& _title, const std::string& _description, Action _actionComp,
                        Action _actionClose, Action _actionWithAd);
  void Stop_RandomTask();
  void Init_RandomTask() { Stop_RandomTask(); }
  void CustomButton(const std::string& _titleBtn, bool _haveAd);

  static void Bind(eng::TypeBuilder<RandomTask>& t);

 private:
  enum class Form { A, B, C, D };
  void open(Form form, const std::string& title, const std::string& description, bool isAd);
  void play(const eng::AudioClipRef& clip);
  // A button handler: sound, close, action, then the close button's ad icon hidden (before
  // closing instead, with hideIconFirst).
  Action handler(const eng::AudioClipRef RandomTask::*clip, Action action, bool hideIconFirst = false);
  void hideCloseAdIcon();
};

class rotateScript : public eng::Component {
 public:
  void Update() override;
  static void Bind(eng::TypeBuilder<rotateScript>& t) {
    t.field("rotator", &rotateScript::rotator, "degrees per second about the object's own axes");
  }

 private:
  eng::Vector3 rotator;
};

}  // namespace Tamsel

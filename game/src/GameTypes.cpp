/*
 * Fills the type registry with the component classes that the game's scenes are built from.
 * bootWorld calls it before it sets the scene directory or creates any service. Each entry gives a
 * class, its name as a string and a line of description, and a subclass also gives its base. A
 * base stands above the entries that name it, an order to keep when adding a type.
 */
#include "game/GameTypes.h"

#include "ads/AdsTypes.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsFunctions.h"
#include "game/ads/InGameAd.h"
#include "game/adversaries/Dog.h"
#include "game/adversaries/DogBowl.h"
#include "game/adversaries/Parent.h"
#include "game/hearing/Hearing.h"
#include "game/night/Night.h"
#include "game/ai/Ai_Scripted.h"
#include "game/ai/Ai_System.h"
#include "game/audio/AudioManager.h"
#include "game/audio/FirstRunSound.h"
#include "game/audio/FootstepSound.h"
#include "game/audio/RoomTone.h"
#include "game/captions/Captions.h"
#include "game/hud/AlertHud.h"
#include "game/core/PoolManager.h"
#include "game/doors/CabinateDoor.h"
#include "game/doors/Door.h"
#include "game/doors/Drawer.h"
#include "game/fixtures/ActivationEvent.h"
#include "game/fixtures/Bulb_Holder.h"
#include "game/fixtures/Exhaust_Btn.h"
#include "game/fixtures/Lamp_Light.h"
#include "game/fixtures/Oven.h"
#include "game/fixtures/PhotoFrame.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"
#include "game/interaction/GenericInteraction.h"
#include "game/interaction/PlayerManager.h"
#include "game/menu/FirstPlay.h"
#include "game/menu/Loading.h"
#include "game/menu/MainMenu.h"
#include "game/profile/Avatar_Btn.h"
#include "game/profile/Avatar_Manager.h"
#include "game/profile/Profile_Manager.h"
#include "game/rateus/RateUs.h"
#include "game/settings/Settings.h"
#include "game/settings/Settings_Controls.h"
#include "game/menu/Splash.h"
#include "game/modes/HurryMode.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/InventoryManager.h"
#include "game/lock/ElectricLock.h"
#include "game/lock/HandleMain_ElectricLock.h"
#include "game/prompt/RandomTask.h"
#include "game/punishment/DustyArea.h"
#include "game/punishment/Mop.h"
#include "game/punishment/Mop_Trigger.h"
#include "game/shadows/BlobShadow.h"
#include "game/tasks/TaskGate.h"
#include "game/tasks/TaskManager.h"
#include "game/tasks/TaskTriggers.h"
#include "game/triggers/ActivityManager.h"
#include "game/triggers/Timeline.h"
#include "game/triggers/TriggerSystem.h"
#include "game/zones/EndingTrigger.h"
#include "game/zones/Hint.h"
#include "game/zones/OfferZone.h"
#include "game/zones/SpeedUp.h"
#include "game/zones/Studyroom_Bed.h"
#include "game/zones/WindowOut.h"

namespace Tamsel {

// Adds to the registry it is given; bootWorld passes the shared TypeRegistry::instance(). A new
// component of the game needs an entry here, below that of its base.
void registerGameTypes(eng::TypeRegistry& r) {
  // The ads package's components first: the game's scenes hold the ad controller too.
  ads::registerAdsTypes(r);
  // From here on the string repeats the class name letter for letter, without any namespace.
  r.add<AdsFunctions>("AdsFunctions", "the game's ad facade: placements by name");
  r.add<InGameAd>("InGameAd", "the game's timed ad break: every gameplay_timer_ad s, 3-2-1, then the frozen ad-break panel");
  r.add<AdmobManager>("AdmobManager", "the game's bottom banner and MREC on the direct ad SDK, hidden until shown");
  // One of the types with a static instance that resetGameState empties, as are GameManager,
  // TaskManager, AudioManager, ActivityManager, RandomTask and the two ad classes above.
  r.add<PoolManager>("PoolManager", "scene singleton placeholder for pooled objects");
  r.add<GameManager>("GameManager", "the gameplay hub");
  r.add<UI_Manager>("UI_Manager", "the HUD core: crosshair, instant dialogue, objective");
  // Each task sits on its own scene object, and its taskNumber has to equal its index in the task
  // manager's list.
  r.add<Task>("Task", "one task of the level's list");
  // Creates its disc as a separate object at start and destroys it along with itself, so a scene
  // holds only this component and never the disc.
  r.add<BlobShadow>("BlobShadow", "a soft dark disc on the surface under a character or a movable item");
  // Works through TaskManager::instance: with no task manager there is no current task, and an
  // enabled gate stays closed.
  r.add<TaskGate>("TaskGate", "lets its object's interactable act only while its task is current");
  r.add<TaskManager>("TaskManager", "walks the task list");
  // The settings clicks and the door sounds look it up through its static instance and skip the
  // sound when there is none.
  r.add<AudioManager>("AudioManager", "music and effects");
  r.add<FirstRunSound>("FirstRunSound", "a level started on its own sounds as after a new installation");
  // An agent or audio source left unset is taken from the component's own object when it wakes, so
  // a character that carries both needs neither field filled in.
  r.add<FootstepSound>("FootstepSound", "a walking character's footsteps, paced by its walk, per floor");
  r.add<RoomTone>("RoomTone", "a room's quiet loop, heard from where it stands while sound is on");
  // Registered ahead of the doors, fixtures, items and other interactables below, which name it as
  // their base.
  r.add<GenericInteraction>("GenericInteraction", "base of the interactables");
  r.add<PlayerManager>("PlayerManager", "aiming, the action button and zone forwarding");
  // Registered ahead of the zones below, in the same way as GenericInteraction for the
  // interactables.
  r.add<TriggerSystem>("TriggerSystem", "base of the zones");
  r.add<TimelineEvent>("TimelineEvent", "switches the timeline's objects with it");
  r.add<TimelineManager>("TimelineManager", "plays and stops a timeline");
  r.add<ActivityManager>("ActivityManager", "scene set-up and respawn");
  r.add<RandomTask>("RandomTask", "the general prompt");
  r.add<TaskInteractable, GenericInteraction>("TaskInteractable", "finishes its task when used");
  r.add<TaskZone, TriggerSystem>("TaskZone", "finishes its task when entered");
  r.add<rotateScript>("rotateScript", "spins its object");
  r.add<InventoryManager>("InventoryManager", "the slot buttons, the hand anchor and the current item");
  // The leading :: takes the class from the global namespace and not from Tamsel. The registered
  // string leaves it out, so scenes name both kinds alike.
  r.add<::InventoryItem, GenericInteraction>("InventoryItem", "an object the child can pick up");
  r.add<::Door, GenericInteraction>("Door", "a room door; locked ones open with a key at their task");
  r.add<::Drawer, GenericInteraction>("Drawer", "a drawer sliding along one local axis");
  r.add<::CabinateDoor, GenericInteraction>("CabinateDoor", "a cabinet or fridge door");
  // Base of the two entries that follow, so it has to stay above them.
  r.add<Ai_System>("Ai_System", "base of the walking characters: states on a navigation agent and an animator");
  r.add<Ai_Scripted, Ai_System>("Ai_Scripted", "a walking character whose state the scene sets");
  r.add<Parent, Ai_System>("Parent", "the father or mother: sight, pursuit, attack, the father's seat");
  r.add<Night>("Night", "the dark house: lamps, ambient, the torch and the parents' shorter sight");
  r.add<Hearing>("Hearing", "the child's noises along the floor and the parents who come to look");
  r.add<Dog, TriggerSystem>("Dog", "the guard dog's zone: barks and catches a child who stays 10 s");
  r.add<DogBowl, GenericInteraction>("DogBowl", "takes the meat; the dog eats and frees its key");
  r.add<DustyArea, GenericInteraction>("DustyArea", "a dirty spot the mop fades while aimed at");
  r.add<Mop>("Mop", "the mop item follows the aim point while in the hand");
  r.add<Mop_Trigger, TriggerSystem>("Mop_Trigger", "a zone that hands out the mop for a rewarded ad");
  r.add<Splash>("Splash", "the first screen: loads the main menu behind a progress bar");
  r.add<Loading>("Loading", "the menus' timed loading panel");
  // Household fixtures, the keypad lock and the zones.
  r.add<ActivationEvent>("ActivationEvent", "fires its event whenever its object becomes active");
  r.add<::Oven, GenericInteraction>("Oven", "cooks the meat behind its oven door");
  r.add<::Lamp_Light, GenericInteraction>("Lamp_Light", "a light switch that lights once it has a bulb");
  r.add<::Bulb_Holder, GenericInteraction>("Bulb_Holder", "takes the bulb and shows it fitted");
  r.add<::PhotoFrame, GenericInteraction>("PhotoFrame", "flips up to show the keypad's code");
  // Relies on a TaskGate on its object: by that class's own notes the button advances whatever
  // task is current, so a press at another task would break the chain.
  r.add<::Exhaust_Btn, GenericInteraction>("Exhaust_Btn", "a red/green button that alerts the parent");
  r.add<ElectricLock>("ElectricLock", "the keypad panel of the main door");
  r.add<::HandleMain_ElectricLock, GenericInteraction>("HandleMain_ElectricLock", "opens the keypad from task 16 on");
  // The middle of a three-step chain. Hint and SpeedUp name only OfferZone, and their link to
  // TriggerSystem runs through this entry.
  r.add<OfferZone, TriggerSystem>("OfferZone", "base of the spots that offer a rewarded ad");
  r.add<Hint, OfferZone>("Hint", "offers the objective for a rewarded ad");
  r.add<SpeedUp, OfferZone>("SpeedUp", "offers a 30 s speed boost for rewarded ads");
  r.add<Studyroom_Bed, TriggerSystem>("Studyroom_Bed", "the study desk: study mode while inside");
  r.add<WindowOut, TriggerSystem>("WindowOut", "the window: completes task 4 once");
  r.add<EndingTrigger, TriggerSystem>("EndingTrigger", "the exit: completes the last task");
  // Its numbers are fields with ranges, so they can be tuned by name without touching the code.
  r.add<HurryMode>("HurryMode", "the Hurry mode's numbers and its house clock");
  // Whether captions are on is stored under Captions::settingKey, which the toggle in
  // Settings_Controls writes as 1 or 0.
  r.add<Captions>("Captions", "the HUD's caption line for warning sounds");
  r.add<AlertHud>("AlertHud", "the HUD's eye, dog ring, alert sting and catch fade");
  r.add<MainMenu>("MainMenu", "the main menu: play, modes, privacy and quit");
  r.add<FirstPlay>("FirstPlay", "the first launch's avatar and name steps");
  r.add<Profile_Manager>("Profile_Manager", "the player's name and its editor");
  r.add<Avatar_Manager>("Avatar_Manager", "the avatar picture and its picker");
  r.add<Avatar_Btn>("Avatar_Btn", "one button of the avatar picker");
  r.add<Settings>("Settings", "the settings panel: music and sound");
  // Has a static member, ShowRateUS, that is not tied to one world; resetGameState sets it to
  // null.
  r.add<RateUs>("RateUs", "the game's rating prompt: stars, no thanks, the review flow");
  // A component apart from Settings: this one handles the look, handedness, frame-rate, caption
  // and language widgets and redraws them itself.
  r.add<Settings_Controls>("Settings_Controls", "the settings panel's controls: look, handedness, frame rate, captions");
}

}  // namespace Tamsel

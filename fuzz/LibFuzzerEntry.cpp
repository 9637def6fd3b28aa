// The libFuzzer entry of one target, chosen by VARNOK_FUZZ_TARGET.
#include "FuzzTargets.h"

// The suffix of each macro is a value VARNOK_FUZZ_TARGET may take; another value leaves a name
// that is not defined here.
#define VARNOK_FUZZ_CALL_save_data FuzzSaveData
#define VARNOK_FUZZ_CALL_config FuzzConfig
#define VARNOK_FUZZ_CALL_collider FuzzCollider
#define VARNOK_FUZZ_CALL_journal FuzzJournal
#define VARNOK_FUZZ_CALL_layout FuzzLayout
#define VARNOK_FUZZ_CALL_particle FuzzParticle
#define VARNOK_FUZZ_CALL_armature FuzzArmature
#define VARNOK_FUZZ_CALL_sound_table FuzzSoundTable
#define VARNOK_FUZZ_CALL_resource_list FuzzResourceList
#define VARNOK_FUZZ_CALL_remote_answer FuzzRemoteAnswer
// The extra step is needed because operands of ## are not expanded: "layout" must replace
// VARNOK_FUZZ_TARGET before the names are joined into VARNOK_FUZZ_CALL_layout.
#define VARNOK_FUZZ_JOIN(a, b) a##b
#define VARNOK_FUZZ_CALL(target) VARNOK_FUZZ_JOIN(VARNOK_FUZZ_CALL_, target)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return VARNOK_FUZZ_CALL(VARNOK_FUZZ_TARGET)(data, size);
}

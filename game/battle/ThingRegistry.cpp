/*
 * Holds the one pointer behind Current(), null until a registry names itself.
 */
#include "battle/ThingRegistry.h"

ThingRegistry* ThingRegistry::s_pCurrent = nullptr;

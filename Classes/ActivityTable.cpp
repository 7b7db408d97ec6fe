/*
 * Maps activity numbers to the screens that implement them. Both switches must list the same
 * numbers: one builds the scene and gives null for an unknown number, the other answers without
 * building anything.
 */
#include "ActivityTable.h"

#include "Globals.h"

// Each activity's header goes here as it is built.
#include "Abc_View.h"
#include "DisplatyTable.h"
#include "Number_View.h"
#include "Rhyme.h"

engine::RefPtr<engine::Scene> createActivityScene(int number) {
    switch (number) {
        case 6: return Rhyme::createScene();
        case 17: return Abc_View::createScene();
        case 18: return Number_View::createScene();
        case 22: return DisplatyTable::createScene();
        default: return nullptr;
    }
}

bool activityExists(int number) {
    switch (number) {
        case 6:
        case 17:
        case 18:
        case 22:
            return true;
        default: return false;
    }
}

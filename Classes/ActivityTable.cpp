#include "ActivityTable.h"

#include "Globals.h"

// Each activity's header goes here as it is built.

engine::RefPtr<engine::Scene> createActivityScene(int number) {
    switch (number) {
        // case 17: return Abc_View::createScene();
        default: return nullptr;
    }
}

bool activityExists(int number) {
    switch (number) {
        default: return false;
    }
}

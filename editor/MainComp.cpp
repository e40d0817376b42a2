#include "editor/MainComp.h"

#include "plugin/VanticAudioProcessor.h"

MainComp::MainComp (VanticAudioProcessor& owner)
    : AudioProcessorEditor (owner)
{
}

MainComp::~MainComp() = default;

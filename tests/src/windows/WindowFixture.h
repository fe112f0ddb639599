// A fresh main window for each test, without its greeting, and a way to run
// an analysis on it as the user would.
#pragma once

#include "BMI.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>(nullptr);
        // The greeting has tests of its own; here it would only stand in the way.
        form->OnActivate = nullptr;
        BMIValue = 0.0;
    }

    // Types the two entries and presses "分析".
    void Analyse(const String &height, const String &weight)
    {
        form->Edit1->SetText(height);
        form->Edit2->SetText(weight);
        static_cast<QPushButton *>(form->Button1->Handle())->click();
    }

    std::unique_ptr<TForm1> form;
};

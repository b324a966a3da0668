#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Several Qt Test classes share one program per source folder. Each test file registers its
// class with VELKARO_TEST(ClassName); the shared main runs them all and fails if any fails.
// Arguments such as a test function name are passed to every class.
std::vector<std::function<std::unique_ptr<QObject>()>>& registeredTests();

struct TestRegistration {
    explicit TestRegistration(std::function<std::unique_ptr<QObject>()> factory) {
        registeredTests().push_back(std::move(factory));
    }
};

#define VELKARO_TEST(Class)                                                                        \
    static const TestRegistration registration##Class([] { return std::make_unique<Class>(); })

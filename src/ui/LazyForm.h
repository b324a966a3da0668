#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A window made the first time it is needed, so that one the user never opens costs nothing at
// start-up. What must be done to every such window is given as hooks, run once it exists.
template <class F> class LazyForm {
public:
    explicit LazyForm(std::function<std::unique_ptr<F>()> make) : make_(std::move(make)) {}
    LazyForm(const LazyForm&) = delete;
    LazyForm& operator=(const LazyForm&) = delete;

    F& get() {
        if (!form_) {
            form_ = make_();
            for (const auto& hook : hooks_)
                hook(*form_);
        }
        return *form_;
    }
    F& operator*() { return get(); }
    F* operator->() { return &get(); }

    // The window if it has been made, else null: a window never made shows nothing to update.
    F* ifMade() const { return form_.get(); }

    // Runs `hook` on the window when it is made, at once when it already is.
    void whenMade(std::function<void(F&)> hook) {
        if (form_)
            hook(*form_);
        hooks_.push_back(std::move(hook));
    }

private:
    std::function<std::unique_ptr<F>()> make_;
    std::vector<std::function<void(F&)>> hooks_;
    std::unique_ptr<F> form_;
};

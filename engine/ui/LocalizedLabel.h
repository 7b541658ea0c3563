#pragma once
#include <map>
#include <string>

#include "engine/scene/Component.h"

namespace Korvane::Engine {

// Shows the translation of a term key in the text on its object, filling named parameters, and
// follows language changes.
class LocalizedLabel : public Component {
public:
    const std::string& Term() const { return term_; }
    void SetTerm(std::string term);
    // Sets a parameter; the text is refreshed at once when `refresh`, else at the next refresh.
    void SetParam(const std::string& name, std::string value, bool refresh = true);
    const std::map<std::string, std::string>& Params() const { return params_; }
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string term_;
    std::map<std::string, std::string> params_;
    int token_ = 0;
};

}  // namespace Korvane::Engine

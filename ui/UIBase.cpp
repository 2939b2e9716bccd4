#include "ui/UIBase.h"

void UIBase::Describe(engine::ClassBuilder<UIBase>& c) {
    c.Field("uiCamera", &UIBase::uiCamera);
}

#include "vehicle/carBase.h"

void carBase::Describe(engine::ClassBuilder<carBase>& c) {
    c.Field("carType", &carBase::carType);
    c.Field("recRef", &carBase::recRef);
}

/*
 * Writes the profile's stamina and the timer's remaining time into two labels, changing neither
 * source.
 */
#include "hub/stamina_display.h"

#include <string>

#include "engine/label.h"
#include "hub/physical_manage.h"
#include "model/global_data.h"
#include "model/rules.h"

namespace velmora::hub {

void updateAddTime(Label& countdown, Label& count, const GlobalData& profile, const PhysicalManage& timer) {
    const int stamina = profile.getPlayerAP();
    // At the cap no point is being waited for; the label keeps its old text until stamina drops
    // below it.
    if (stamina >= MAX_PHYSIAL_ADD_COUNT) {
        countdown.setVisible(false);
    } else {
        countdown.setString(PhysicalManage::countdownText(timer.getTotalRunTime()));
        countdown.setVisible(true);
    }
    count.setString(std::to_string(stamina));
}

}  // namespace velmora::hub

# The block of the menu screen's cells the icons are drawn from (its gem):
# column,row,columns,rows for tools/mkicon.
set(GLIMMOX_ICON_REGION 14,11,35,12)

% The display commands before a model and before a display, and the picks nobody can
% make in line mode. Before FILE TRANSFER every display command and VIEW are
% refused with their warning. After it, refresh, plot and the label and presentation
% choices before any display draw nothing and are done; zoom and pan are cancelled
% within their pick sequence (refused, the view unchanged, nothing journalled); the
% hidden surface is drawn, its faces sorted by depth.
DISPLAY SUPERELEMENT
VIEW FRAME
FILE OPEN BXN-DIRECT-ACCESS './' 'example'
FILE TRANSFER 1 MODEL LOADS 'None'
SET PLOT OFF './' 'NOTHING' BREXO-NEUTRAL A4
DISPLAY REFRESH
PLOT
DISPLAY LABEL ON ON ON
DISPLAY PRESENTATION HIDDEN-SURFACE 2.0
VIEW ZOOM IN
VIEW PAN
DISPLAY SUPERELEMENT
VIEW ZOOM OUT
FILE EXIT
